// Frame animations from a name pattern, on a small fixture of cached frames.

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Sprite.h"
#include "tests/engine/core/SceneFixture.h"

using namespace engine;

namespace {
// Builds animations from numbered frame names and plays them on sprites, checking which frame
// shows at which moment. The fixture fills the shared frame cache with tiny frames that carry a
// name and a size but no picture. fromPattern collects frames from that cache, and Animate then
// shows them in turn as the scene is stepped. At 0.1 s a frame, each one stays for six steps and
// the three found here last 18.
class Animations : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The cache is shared by the whole process, so it is emptied before and after each test;
        // leftover frames would change what a pattern finds.
        auto& cache = SpriteFrameCache::shared();
        cache.removeAll();
        // Boom_01..03 and Boom_05: the gap at 04 ends the pattern.
        for (const char* name : {"Boom_01.png", "Boom_02.png", "Boom_03.png", "Boom_05.png", "Idle.png"}) {
            auto f = std::make_shared<SpriteFrame>();
            f->name = name;
            f->width = f->height = 8;
            cache.addFrame(f);
        }
    }
    void TearDown() override {
        SpriteFrameCache::shared().removeAll();
        SceneFixture::TearDown();
    }
};
}  // namespace

TEST_F(Animations, PatternStopsAtTheFirstMissingNumber) {
    // The 2 is the number of digits, giving Boom_01.png, Boom_02.png and so on. Boom_05 lies
    // behind the gap and is not reached, which leaves 3 * 0.1 = 0.3 s.
    auto anim = Animation::fromPattern("Boom_", 2, 0.1f);
    ASSERT_EQ(anim->frames().size(), 3u);
    EXPECT_EQ(anim->frames()[2]->name, "Boom_03.png");
    EXPECT_FLOAT_EQ(anim->duration(), 0.3f);
    EXPECT_TRUE(Animation::fromPattern("None_", 2, 0.1f)->frames().empty());
}

TEST_F(Animations, APatternIsLookedUpOnceUntilTheFramesChange) {
    auto first = Animation::fromPattern("Boom_", 2, 0.1f);
    EXPECT_EQ(first->frames().size(), 3u);
    auto four = std::make_shared<SpriteFrame>();
    four->name = "Boom_04.png";
    SpriteFrameCache::shared().addFrame(four);
    // The new frame closes the gap: the cached list must not hide it.
    EXPECT_EQ(Animation::fromPattern("Boom_", 2, 0.1f)->frames().size(), 5u);
    // A literal "%s" in a name is text, never a format.
    auto odd = std::make_shared<SpriteFrame>();
    odd->name = "%sX_1.png";
    SpriteFrameCache::shared().addFrame(odd);
    EXPECT_EQ(Animation::fromPattern("%sX_", 1, 0.1f)->frames().size(), 1u);
}

TEST_F(Animations, FramesChangeOnTimeAndTheOriginalComesBack) {
    for (bool restore : {true, false}) {
        auto s = Sprite::createWithFrameName("Idle.png");
        scene->addChild(s);
        auto a = s->runAction(Animate::create(Animation::fromPattern("Boom_", 2, 0.1f, restore)));
        // The first picture shows from the first step, the second from step 6 and the third from
        // step 12. At step 17 the animation still runs, and at 18 it is done.
        frames(1);
        EXPECT_EQ(s->frameName(), "Boom_01.png");
        frames(5);
        EXPECT_EQ(s->frameName(), "Boom_02.png");  // 0.1 s
        frames(6);
        EXPECT_EQ(s->frameName(), "Boom_03.png");
        frames(5);
        EXPECT_FALSE(a->isDone());
        frames(1);  // 0.3 s
        EXPECT_TRUE(a->isDone());
        EXPECT_EQ(s->frameName(), restore ? "Idle.png" : "Boom_03.png");
    }
}

TEST_F(Animations, EmptyHolderGetsEmptyBackAndRepeatLoops) {
    auto holder = Sprite::create();
    scene->addChild(holder);
    holder->runAction(Animate::create(Animation::fromPattern("Boom_", 2, 0.1f, true)));
    frames(3);
    EXPECT_EQ(holder->frameName(), "Boom_01.png");
    frames(15);
    // The holder had no frame before the animation, so restoring means no frame and a size of zero
    // again, not the last picture.
    EXPECT_EQ(holder->displayFrame(), nullptr);
    EXPECT_EQ(holder->contentSize(), Size(0, 0));

    auto looping = Sprite::create();
    scene->addChild(looping);
    looping->runAction(RepeatForever::create(Animate::create(Animation::fromPattern("Boom_", 2, 0.1f))));
    frames(18 + 6);  // one whole turn and 0.1 s of the next
    EXPECT_EQ(looping->frameName(), "Boom_02.png");
}

TEST_F(Animations, AnimationOnAPlainNodeOnlyTakesItsTime) {
    auto n = Node::create();
    scene->addChild(n);
    auto a = n->runAction(Animate::create(Animation::fromPattern("Boom_", 2, 0.1f, true)));
    // A plain node has no picture to change, yet the action must still last its 18 frames so that
    // a sequence around it keeps its timing.
    frames(18);
    EXPECT_TRUE(a->isDone());
}
