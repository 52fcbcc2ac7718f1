// The keyboard and pad reach the running screen through the native entry
// points: a stand-in battle and a stand-in menu implement the host-controls
// interface the way the real screens do, and the steps a display of any
// refresh rate runs give the same game as headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/services/Store.h"
#include "game/app/GameReset.h"
#include "game/app/HostPaths.h"
#include "game/app/NativeEntry.h"
#include "game/rules/CHostControls.h"
#include "host/desktop/ControlState.h"
#include "host/desktop/StepScheduler.h"
#include "tests/engine/support/TempDir.h"

namespace {

constexpr float kPlaneSpeed = 300.f;  // points per second

// Steers like the battle: with touch control the point the plane flies to
// moves at the plane's speed, with tilt control the direction is the tilt;
// the plane moves in its update. Losing the focus opens the pause menu.
class FakeBattle : public engine::Layer, public CHostControls {
public:
    explicit FakeBattle(bool tiltControl) : tiltControl_(tiltControl) {}
    void onEnter() override {
        takeHostControls(*this);
        scheduleUpdate();
    }
    void update(float dt) override {
        if (tiltControl_) plane += tilt * (kPlaneSpeed * dt);
        else plane = target;
        ++steps;
    }
    void steer(engine::Vec2 d) override {
        if (tiltControl_) tilt = d;
        else target += d * (kPlaneSpeed * float(engine::Director::shared().animationInterval()));
    }
    void pressBombButton() override { ++bombs; }
    void useHoldItem() override { ++holdItems; }
    void focusLost() override {
        if (!engine::Director::shared().isPaused()) engine::Director::shared().pause();
    }

    bool tiltControl_;
    engine::Vec2 plane{240.f, 200.f}, target{240.f, 200.f}, tilt;
    int steps = 0, bombs = 0, holdItems = 0;
};

// A menu takes the carousel keys and nothing else.
class FakeMenu : public engine::Layer, public CHostControls {
public:
    void onEnter() override { takeHostControls(*this); }
    void menuLeft() override { --index; }
    void menuRight() override { ++index; }
    void menuChoose() override { ++chosen; }
    int index = 0, chosen = 0;
};

// The library's entry points, as the desktop host's sink forwards them.
class NativeSink : public skybolt::ControlSink {
public:
    void hostAction(int action) override { skybolt::nativeHostAction(action); }
    void backKey() override { skybolt::nativeBackKey(); }
    void steer(engine::Vec2 d) override { skybolt::nativeSteer(d.x, d.y); }
};

class HostControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        skybolt::resetGame();
        ASSERT_FALSE(dir_.path().empty());
        engine::Store::shared().open(dir_.path());
        skybolt::useResources(SKYBOLT_BUILD_RESOURCES);
        skybolt::nativeSetFrameTime(1.f / 60.f);
        skybolt::nativeInit(480, 800);
    }
    void TearDown() override {
        skybolt::resetGame();
    }

    // Makes `layer` the only layer of the running scene.
    template <class L>
    std::shared_ptr<L> show(std::shared_ptr<L> layer) {
        engine::ScenePtr scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::shared().replaceScene(scene);
        skybolt::nativeStep();
        return layer;
    }

    TempDir dir_;
};

TEST_F(HostControlsTest, ActionsReachTheRunningScreenAndAScreenWithoutThemIgnoresThem) {
    auto battle = show(std::make_shared<FakeBattle>(false));
    skybolt::nativeHostAction(skybolt::HOST_FIRE_SUPER_BOMB);
    skybolt::nativeHostAction(skybolt::HOST_USE_HOLD_ITEM);
    skybolt::nativeHostAction(skybolt::HOST_MENU_LEFT);  // a battle has no carousel
    skybolt::nativeHostAction(99);
    EXPECT_EQ(battle->bombs, 1);
    EXPECT_EQ(battle->holdItems, 1);

    auto menu = show(std::make_shared<FakeMenu>());
    NativeSink sink;
    skybolt::ControlState controls(sink);
    for (skybolt::Control c : {skybolt::Control::Right, skybolt::Control::Right, skybolt::Control::PadRight,
                               skybolt::Control::Left, skybolt::Control::Enter, skybolt::Control::PadSouth}) {
        controls.press(c);
        controls.release(c);
    }
    EXPECT_EQ(menu->index, 2);
    EXPECT_EQ(menu->chosen, 2);
    controls.press(skybolt::Control::Up);
    controls.beforeStep();  // steering a menu does nothing

    show(engine::Layer::create());  // a plain layer: every call is dropped
    skybolt::nativeSteer(1.f, 0.f);
    skybolt::nativeHostAction(skybolt::HOST_FOCUS_LOST);
    skybolt::nativeHostAction(skybolt::HOST_FIRE_SUPER_BOMB);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(battle->bombs, 1) << "a screen that has left takes nothing, though it still lives";
}

TEST_F(HostControlsTest, LosingTheFocusPausesABattleAndNotAMenu) {
    show(std::make_shared<FakeMenu>());
    skybolt::nativeHostAction(skybolt::HOST_FOCUS_LOST);
    EXPECT_FALSE(engine::Director::shared().isPaused());

    auto battle = show(std::make_shared<FakeBattle>(false));
    skybolt::nativeHostAction(skybolt::HOST_FOCUS_LOST);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    const int steps = battle->steps;
    skybolt::nativeStep();
    EXPECT_EQ(battle->steps, steps);  // the player comes back to a paused game

    // Keys held while paused do not move the plane's target; letting go still arrives.
    skybolt::nativeSteer(1.f, 0.f);
    EXPECT_EQ(battle->target, engine::Vec2(240.f, 200.f));
    auto tilted = show(std::make_shared<FakeBattle>(true));
    tilted->steer({1.f, 0.f});
    engine::Director::shared().pause();
    skybolt::nativeSteer(0.f, 0.f);
    EXPECT_EQ(tilted->tilt, engine::Vec2());
    engine::Director::shared().resume();
}

// Holds right for steps [10, 70) and up-left for [100, 130): the plane's
// position after 200 steps, with the steps paced by a display of `hz` (0 =
// headless, one step per loop).
struct Flight {
    engine::Vec2 plane;
    uint64_t frames;
    double time;
    int displayFrames;
};

Flight fly(bool tiltControl, int hz) {
    auto battle = std::make_shared<FakeBattle>(tiltControl);
    engine::ScenePtr scene = engine::Scene::create();
    scene->addChild(battle);
    engine::Director::shared().replaceScene(scene);
    skybolt::nativeStep();
    const uint64_t startFrames = engine::Director::shared().frameCount();
    const double startTime = engine::Director::shared().totalTime();

    NativeSink sink;
    skybolt::ControlState controls(sink);
    skybolt::StepScheduler scheduler;
    int step = 0, displayFrames = 0;
    while (step < 200) {
        const int n = hz ? scheduler.stepsFor(int64_t(displayFrames) * 1'000'000'000 / hz) : 1;
        ++displayFrames;
        for (int i = 0; i < n && step < 200; ++i, ++step) {
            if (step == 10) controls.press(skybolt::Control::Right);
            if (step == 70) controls.release(skybolt::Control::Right);
            if (step == 100) controls.press(skybolt::Control::W), controls.press(skybolt::Control::Left);
            if (step == 130) controls.release(skybolt::Control::W), controls.release(skybolt::Control::Left);
            controls.beforeStep();
            skybolt::nativeStep();
        }
    }
    return {battle->plane, engine::Director::shared().frameCount() - startFrames,
            engine::Director::shared().totalTime() - startTime, displayFrames};
}

TEST_F(HostControlsTest, KeysFlyThePlaneAtItsSpeedInBothControlModesAndEveryRefreshRate) {
    for (bool tiltControl : {false, true}) {
        SCOPED_TRACE(tiltControl ? "tilt control" : "touch control");
        const Flight headless = fly(tiltControl, 0);
        // 60 steps right, then 30 steps up-left: 1 s and 0.5 s at 300 points a second.
        const float d = kPlaneSpeed * 0.5f / std::sqrt(2.f);
        EXPECT_NEAR(headless.plane.x, 240.f + kPlaneSpeed - d, 0.05f);
        EXPECT_NEAR(headless.plane.y, 200.f + d, 0.05f);
        EXPECT_EQ(headless.frames, 200u);
        for (int hz : {30, 60, 144}) {
            SCOPED_TRACE(hz);
            const Flight windowed = fly(tiltControl, hz);
            EXPECT_EQ(windowed.plane, headless.plane);  // bit for bit: the same game
            EXPECT_EQ(windowed.frames, headless.frames);
            EXPECT_EQ(windowed.time, headless.time);
            // The display's own pace: 200 steps are 3.33 s of display frames.
            EXPECT_NEAR(windowed.displayFrames, 200.0 * hz / 60.0, 2.0);
        }
    }
}

}  // namespace
