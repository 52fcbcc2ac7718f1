// The attract demo: 30 s of play time without input on the main menu opens a
// battle flown by the autopilot under a "DEMO" caption; any input gives the
// menu back, and nothing a demo does reaches the store.

#include <map>

#include "engine/core/Sprite.h"
#include "engine/services/Store.h"
#include "game/app/PilotSeat.h"
#include "game/battle/CGameLayer.h"
#include "game/player/CPlayerSprite.h"
#include "tests/game/app/AppFixture.h"

namespace {

constexpr int kIdleFrames = 30 * 60;

class AttractDemoTest : public AppTest {
protected:
    void toMainMenu() {
        launch();
        frames(9 * 60);
        ASSERT_EQ(scene(), "CMainUIScene");
    }
    // Idles on the main menu until the demo is on the screen.
    void untilDemo() {
        frames(kIdleFrames + 2);
        ASSERT_TRUE(skybolt::nativeDemoRunning());
        ASSERT_EQ(scene(), "CGameScene");
    }
    bool captionShown() const {
        for (const engine::NodePtr& n : engine::Director::shared().runningScene()->children()) {
            auto* s = dynamic_cast<engine::Sprite*>(n.get());
            if (s && s->isVisible() && s->contentSize().width > 0.f && n->tag() == -1 && !dynamic_cast<CGameLayer*>(n.get()))
                return true;
        }
        return false;
    }
    std::map<std::string, engine::Store::Value> store() const { return engine::Store::shared().entries(); }
};

}  // namespace

TEST_F(AttractDemoTest, ThirtySecondsIdleOpenADemoFlownByTheAutopilot) {
    toMainMenu();
    frames(kIdleFrames - 120);
    EXPECT_EQ(scene(), "CMainUIScene");  // 29 s: not yet
    // Input keeps the menu: the idle time starts again.
    skybolt::nativeTouch(skybolt::TOUCH_BEGAN, 5.f, 5.f);
    skybolt::nativeTouch(skybolt::TOUCH_ENDED, 5.f, 5.f);
    frames(kIdleFrames - 60);
    EXPECT_EQ(scene(), "CMainUIScene");

    untilDemo();
    EXPECT_TRUE(captionShown());
    frames(5 * 60);
    auto layer = skybolt::runningBattleLayer();
    ASSERT_TRUE(layer);
    auto plane = layer->player();
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->state(), CPlayerSprite::kActive);  // flying, steered by the pilot's finger
    EXPECT_NE(plane->targetPoint().y, plane->position().y + 1000.f);
}

TEST_F(AttractDemoTest, AnyTapKeyOrBackKeyGivesTheMenuBack) {
    toMainMenu();
    const struct {
        const char* what;
        void (*input)();
    } inputs[] = {
        {"tap", [] { skybolt::nativeTouch(skybolt::TOUCH_BEGAN, 240.f, 400.f); skybolt::nativeTouch(skybolt::TOUCH_ENDED, 240.f, 400.f); }},
        {"key", [] { skybolt::nativeHostAction(skybolt::HOST_FIRE_SUPER_BOMB); }},
        {"arrow", [] { skybolt::nativeSteer(1.f, 0.f); skybolt::nativeSteer(0.f, 0.f); }},
        {"back key", [] { skybolt::nativeBackKey(); }},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.what);
        untilDemo();
        frames(120);
        in.input();
        frames(2);
        EXPECT_EQ(scene(), "CMainUIScene");
        EXPECT_FALSE(skybolt::nativeDemoRunning());
        EXPECT_FALSE(engine::Director::shared().isPaused());
    }
}

TEST_F(AttractDemoTest, ADemoLostOrWonWritesNothing) {
    toMainMenu();
    const auto before = store();
    untilDemo();
    frames(120);
    // The last plane shot down: the demo ends before the lost game's result.
    CGlobalData::getSingleton()->lives = 0;
    auto layer = skybolt::runningBattleLayer();
    ASSERT_TRUE(layer && layer->player());
    layer->player()->underAttack(1000000);
    frames(2);
    EXPECT_EQ(scene(), "CMainUIScene");
    EXPECT_EQ(store(), before);

    // A won level: the demo ends as the landing begins, before the tally.
    untilDemo();
    frames(120);
    CGlobalData::getSingleton()->levelWon = true;
    for (int i = 0; i < 20 * 60 && scene() == "CGameScene"; ++i) frames(1);
    EXPECT_EQ(scene(), "CMainUIScene");
    EXPECT_EQ(store(), before);
}
