// Scene changes, fades, pause and the frame counters.

#include <gtest/gtest.h>

#include "engine/actions/MoveBy.h"
#include "engine/core/Node.h"
#include "tests/engine/core/SceneFixture.h"

using namespace engine;

namespace {
class Watched : public Scene {
public:
    int entered = 0, exited = 0, updates = 0;
    void onEnter() override { ++entered; }
    void onExit() override { ++exited; }
    void update(float) override { ++updates; }
};

class Directing : public SceneFixture {
protected:
    Director& d = Director::shared();
};
}  // namespace

// The incoming scene neither runs nor enters until a frame begins, so code still working in the
// old scene keeps it until then.
TEST_F(Directing, ReplaceTakesEffectAtTheStartOfTheNextFrame) {
    auto next = std::make_shared<Watched>();
    std::weak_ptr<Scene> old = scene;
    d.replaceScene(next);
    EXPECT_EQ(d.runningScene(), scene);
    EXPECT_EQ(next->entered, 0);
    // Drops the fixture's own reference. Without this the old scene could not expire, and the last
    // check could not show that the director let go of it.
    scene.reset();
    frames(1);
    EXPECT_EQ(d.runningScene(), next);
    EXPECT_EQ(next->entered, 1);
    EXPECT_TRUE(old.expired());
}

// At 60 frames a second, each half of the 1 s fade takes 30 steps. The first frame only starts it,
// so 15 more give 255 * 15 / 30, about 128, and the 30th step swaps the scenes at full opacity.
// Another 30 fade back to 0.
TEST_F(Directing, FadeKeepsTheOldSceneRunningForHalfThenSwaps) {
    auto oldScene = std::make_shared<Watched>();
    d.replaceScene(oldScene);
    frames(1);
    // Scheduled only once the scene runs, so its count holds fade frames alone: 1 + 15 + 14 = 30.
    oldScene->scheduleUpdate();
    auto next = std::make_shared<Watched>();
    next->scheduleUpdate();

    d.replaceScene(next, 1.0f);
    frames(1);  // the fade starts: opacity 0
    EXPECT_EQ(d.fadeOpacity(), 0);
    frames(15);
    EXPECT_NEAR(d.fadeOpacity(), 128, 1);
    frames(14);
    EXPECT_EQ(d.runningScene(), oldScene);
    EXPECT_EQ(oldScene->updates, 30);
    EXPECT_EQ(next->entered, 0);
    frames(1);  // 0.5 s after the start
    EXPECT_EQ(d.runningScene(), next);
    EXPECT_EQ(oldScene->exited, 1);
    EXPECT_EQ(next->entered, 1);
    EXPECT_EQ(d.fadeOpacity(), 255);
    EXPECT_EQ(next->updates, 1);
    frames(29);
    EXPECT_TRUE(d.isChangingScene());
    frames(1);
    EXPECT_FALSE(d.isChangingScene());
    EXPECT_EQ(d.fadeOpacity(), 0);

    RecordingCanvas canvas;
    // Each half of this fade lasts 0.25 s, or 15 frames. After 8 the overlay is partly opaque, and
    // it must be the last call so that it covers the scene.
    d.replaceScene(Scene::create(), 0.5f);
    frames(8);
    d.drawScene(canvas);
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.back().kind, "fill");
}

// Ten of the twenty frames are paused: the 60 point move stands at 60 * 10 / 60 = 10 points, while
// frame count and total time cover all twenty.
TEST_F(Directing, PauseStopsUpdatesAndActionsButNotTheClock) {
    auto n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    n->runAction(MoveBy::create(1.f, {60, 0}));
    frames(10);
    d.pause();
    EXPECT_TRUE(d.isPaused());
    frames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(n->position().x, 10, 1e-3f);
    EXPECT_EQ(d.frameCount(), 20u);
    EXPECT_NEAR(d.totalTime(), 20.0 / 60.0, 1e-5);
    EXPECT_FLOAT_EQ(d.lastDeltaTime(), kFrame);
    d.resume();
    frames(1);
    EXPECT_EQ(ticks, 11);
}

TEST_F(Directing, EndLeavesTheSceneAndStopsTheLoop) {
    auto s = std::make_shared<Watched>();
    d.replaceScene(s);
    frames(1);
    EXPECT_TRUE(d.isRunning());
    d.end();
    EXPECT_FALSE(d.isRunning());
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(s->exited, 1);
    // A frame after the end must still be harmless with no scene to run.
    frames(1);
    EXPECT_EQ(d.winSize(), Size(480, 800));
}

TEST_F(Directing, DrawsThroughTheCanvasProviderOnlyWhenItGivesOne) {
    RecordingCanvas canvas;
    bool give = false;
    d.setCanvasProvider([&]() -> Canvas* { return give ? &canvas : nullptr; });
    d.replaceScene(Scene::create(), 1.f);
    // These frames use up only part of the first half of the fade, so the overlay is still due
    // when the canvas appears.
    frames(10);
    EXPECT_TRUE(canvas.calls.empty());
    give = true;
    frames(1);
    EXPECT_EQ(canvas.calls.size(), 1u);  // only the fade overlay: the scene is empty
    d.setCanvasProvider(nullptr);         // it refers to this test's locals; the fixture's last frame comes later
}
