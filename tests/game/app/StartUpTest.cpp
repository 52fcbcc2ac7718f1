/*
 * Starts the app through the host's entry points, steps it to chosen frames and checks splash
 * timing, the sound setting, repeated init, pausing, input and picture loading. Tests that depend
 * on host answers, capabilities or stored options set these first, because launch() begins the
 * start-up that reads them. Results are then read from the engine's shared objects, which outlive
 * a single launch. Frame numbers count fixed steps, 60 to the second.
 */
#include <thread>

#include "AppFixture.h"
#include "engine/assets/TextureFile.h"
#include "engine/core/Layer.h"
#include "engine/render/Renderer.h"
#include "game/app/CMainUIScene.h"
#include "game/app/StartScene.h"
#include "game/state/HostCapabilities.h"

// The three boundaries are checked on both sides (359/360, 420/421 and 480/481), so a shift of one
// frame in the delay or in either half of the fade fails.
TEST_F(AppTest, StartSceneFadesToMainMenuSixSecondsAfterSetUp) {
    launch();
    EXPECT_EQ(scene(), "StartScene");
    engine::Director& director = engine::Director::shared();

    // The delay ends in frame 360 (6 s); the fade starts with the next frame,
    // swaps scenes half way (1 s later) and is over 1 s after that.
    untilFrame(359);
    EXPECT_FALSE(director.isChangingScene());
    untilFrame(360);
    EXPECT_TRUE(director.isChangingScene());
    EXPECT_EQ(scene(), "StartScene");
    untilFrame(420);
    EXPECT_EQ(scene(), "StartScene");
    EXPECT_GT(director.fadeOpacity(), 240);
    untilFrame(421);
    EXPECT_EQ(scene(), "CMainUIScene");
    untilFrame(480);
    EXPECT_TRUE(director.isChangingScene());
    untilFrame(481);
    EXPECT_FALSE(director.isChangingScene());
    EXPECT_EQ(director.fadeOpacity(), 0);

    ASSERT_EQ(director.runningScene()->childrenCount(), 1u);
    EXPECT_NE(director.runningScene()->getChildByTag(CMainUIScene::kLayerTag), nullptr);
}

TEST_F(AppTest, OnADesktopAClickOrAKeySkipsTheSplashOnceThePicturesHaveLoaded) {
    struct Case {
        bool desktop;
        bool key;
        bool skips;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.desktop) + std::to_string(c.key));
        // GoogleTest sets the fixture up once for the whole test, so each case rebuilds it by
        // hand. Otherwise the next launch() would meet a running app and only post the foreground
        // event.
        TearDown();
        SetUp();
        setHostCapabilities({.hasTiltSensor = !c.desktop, .isDesktop = c.desktop});
        launch();
        engine::Director& director = engine::Director::shared();
        auto input = [&] {
            if (c.key) {
                skybolt::nativeHostAction(skybolt::HOST_MENU_CHOOSE);
            } else {
                skybolt::nativeTouch(skybolt::TOUCH_BEGAN, 240.f, 400.f);
                skybolt::nativeTouch(skybolt::TOUCH_ENDED, 240.f, 400.f);
            }
        };
        // One picture completes per frame and there are 14, so at frame 5 some are still missing
        // and by frame 30 all are in. The same input thus comes once too early and once in time.
        untilFrame(5);
        input();  // still loading: the wait goes on
        frames(1);
        EXPECT_FALSE(director.isChangingScene());
        untilFrame(30);
        input();
        frames(1);
        EXPECT_EQ(director.isChangingScene(), c.skips);
        // A skip at frame 30 puts the half-way swap near frame 91, so by 100 the menu is up, while
        // a splash that was not skipped still waits for frame 360.
        untilFrame(100);
        EXPECT_EQ(scene(), c.skips ? "CMainUIScene" : "StartScene");
        untilFrame(481);
        EXPECT_EQ(scene(), "CMainUIScene");
    }
}

TEST_F(AppTest, LaunchLeavesBothStartUpFlagsAtZero) {
    launch();
    untilFrame(490);
    EXPECT_EQ(UserData::getIntegerForKey("shengyin"), 0);
    EXPECT_EQ(UserData::getIntegerForKey("ismusicon"), 0);
    // Written through to the file, not only kept in memory.
    engine::Store::shared().reset();
    engine::Store::shared().open(dir_.path());
    EXPECT_EQ(UserData::getIntegerForKey("shengyin"), 0);
    EXPECT_EQ(UserData::getIntegerForKey("ismusicon"), 0);
}

// One row of the table below. An answer of 0 is not the same as no answer: 0 turns the sound off,
// while nullopt leaves the stored option in force.
struct MusicCase {
    const char* name;
    std::optional<int> answer;  // nullopt: the host has no "is_open_music"
    bool stored;                // the sound option an earlier run saved
    bool soundOn;               // expected after start-up
    bool menuMusic;             // the menu tune plays
};

class HostMusicTest : public AppTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(HostMusicTest, HostAnswerDecidesSoundForTheRun) {
    const MusicCase& c = GetParam();
    storeSoundOption(c.stored);
    useHost(c.answer);
    launch();
    untilFrame(490);
    ASSERT_EQ(scene(), "CMainUIScene");

    // This is 1 in the nullopt rows too: asking a host that lacks the method still counts as a
    // question.
    EXPECT_EQ(host_->questions, 1);
    EXPECT_EQ(CGlobalData::getSingleton()->soundOn, c.soundOn);
    EXPECT_EQ(engine::Audio::shared().isMusicPlaying(), c.menuMusic);
    // The main menu applies the sound option: the stored volume while sound is on, else silence.
    const float stored = CGlobalData::getSingleton()->musicVolume;
    EXPECT_EQ(engine::Audio::shared().musicVolume(), c.soundOn ? stored : 0.f);
    EXPECT_EQ(UserData::getIntegerForKey("shengyin"), 0);
}

// The first two rows show the answer beating the store both ways: stored true with answer 0 ends
// silent, stored false with answer 1 ends with music. GoogleTest needs the generated names to be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Answers, HostMusicTest,
    ::testing::Values(MusicCase{"ZeroOverridesStoredOn", 0, true, false, false},
                      MusicCase{"OneTurnsSoundOn", 1, false, true, true},
                      MusicCase{"NoMethodKeepsStoredOn", std::nullopt, true, true, true},
                      MusicCase{"NoMethodKeepsStoredOff", std::nullopt, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With no bridge there is nobody to ask, so the stored option stands, as in the nullopt rows
// above.
TEST_F(AppTest, WithoutAnyHostTheQuestionIsSkipped) {
    skybolt::setHostBridge(nullptr);
    storeSoundOption(true);
    launch();
    frames(1);
    EXPECT_TRUE(CGlobalData::getSingleton()->soundOn);
    EXPECT_EQ(UserData::getIntegerForKey("shengyin"), 0);
}

TEST_F(AppTest, SecondInitOnlyPostsTheForegroundEvent) {
    launch(720, 1200);
    untilFrame(500);
    const auto sceneBefore = engine::Director::shared().runningScene();
    const int appsBefore = skybolt::nativeApplicationsCreated();

    launch(720, 1200);
    frames(1);
    EXPECT_EQ(skybolt::nativeApplicationsCreated(), appsBefore);
    EXPECT_EQ(engine::Director::shared().runningScene(), sceneBefore);
    EXPECT_EQ(engine::Notifications::shared().postCounts().at("event_come_to_foreground"), 1);
    EXPECT_EQ(host_->questions, 1);

    // No frames() call follows this time: the event is already counted when launch() returns.
    launch(720, 1200);
    EXPECT_EQ(engine::Notifications::shared().postCounts().at("event_come_to_foreground"), 2);
}

TEST_F(AppTest, BackgroundStopsFramesAndPausesMusic) {
    useHost(1);
    launch();
    untilFrame(490);
    ASSERT_TRUE(engine::Audio::shared().isMusicPlaying());

    skybolt::nativeOnPause();
    // Frames asked for during the pause are dropped, not saved up: after the resume, 30 more bring
    // the count to exactly frozen + 30.
    const uint64_t frozen = engine::Director::shared().frameCount();
    frames(30);
    EXPECT_EQ(engine::Director::shared().frameCount(), frozen);
    EXPECT_TRUE(engine::Audio::shared().isMusicPaused());

    skybolt::nativeOnResume();
    frames(30);
    EXPECT_EQ(engine::Director::shared().frameCount(), frozen + 30);
    EXPECT_TRUE(engine::Audio::shared().isMusicPlaying());
}

TEST_F(AppTest, MeasuredFrameTimeIsClampedToATenth) {
    launch();
    // A frame time of 0 switches from fixed steps to measured time. The first frame gives the
    // clock a starting point; the sleep then makes the next step at least 0.15 s, which is cut to
    // 0.1.
    skybolt::nativeSetFrameTime(0.f);
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    frames(1);
    EXPECT_FLOAT_EQ(engine::Director::shared().lastDeltaTime(), 0.1f);
}

TEST_F(AppTest, MenuFramesAreCachedEvenIfLoadsLagBehind) {
    if (resources_.empty()) GTEST_SKIP() << "no built resources";
    launch();
    untilFrame(361);  // right after the delay; the loader may not have finished
    EXPECT_NE(engine::SpriteFrameCache::shared().frameCount(), 0u);
    for (const char* sheet : {"MyUI/MyUI.png", "myplayer/MyPlayer.png", "mylevel/MyLevel03.png"}) {
        EXPECT_NE(engine::TextureCache::shared().find(sheet), nullptr) << sheet;
    }
}

// Records what an input-enabled layer of the running scene receives.
class InputProbe : public engine::Layer {
public:
    InputProbe() {
        setTouchEnabled(true);
        setAccelerometerEnabled(true);
        setBackKeyEnabled(true);
    }
    bool onTouchBegan(const engine::Touch& t) override {
        began.push_back(t.location);
        return true;
    }
    void onTouchEnded(const engine::Touch& t) override { ended.push_back(t.location); }
    void onAcceleration(const engine::Acceleration& a) override { tilts.push_back(a); }
    void onBackKey() override { ++backKeys; }
    std::vector<engine::Vec2> began, ended;
    std::vector<engine::Acceleration> tilts;
    int backKeys = 0;
};

TEST_F(AppTest, HostInputReachesTheRunningSceneInLogicalPoints) {
    launch(720, 1200);  // 1.5 pixels per point on both axes
    frames(1);
    auto probe = std::make_shared<InputProbe>();
    engine::Director::shared().runningScene()->addChild(probe, 10);

    skybolt::nativeTouch(skybolt::TOUCH_BEGAN, 0.f, 0.f);
    skybolt::nativeTouch(skybolt::TOUCH_ENDED, 720.f, 1200.f);
    // The axes scale separately, and y flips because the host counts from the top and the scene
    // from the bottom. Pixel (120, 100) now gives x = 120 / 1 = 120 and y = 800 - 100 / 0.5 = 600.
    skybolt::nativeResize(480, 400);  // a window stretched flat: y is 0.5 pixels per point
    skybolt::nativeTouch(skybolt::TOUCH_BEGAN, 120.f, 100.f);
    skybolt::nativeTouch(skybolt::TOUCH_ENDED, 120.f, 100.f);

    ASSERT_EQ(probe->began.size(), 2u);
    ASSERT_EQ(probe->ended.size(), 2u);
    EXPECT_EQ(probe->began[0], engine::Vec2(0.f, 800.f));  // top left corner
    EXPECT_EQ(probe->ended[0], engine::Vec2(480.f, 0.f));
    EXPECT_EQ(probe->began[1], engine::Vec2(120.f, 600.f));

    skybolt::nativeAccelerometer(0.5f, -1.f, 0.f, 2.0);
    skybolt::nativeBackKey();
    ASSERT_EQ(probe->tilts.size(), 1u);
    EXPECT_EQ(probe->tilts[0].x, 0.5);
    EXPECT_EQ(probe->tilts[0].y, -1.0);
    EXPECT_EQ(probe->tilts[0].timestamp, 2.0);
    EXPECT_EQ(probe->backKeys, 1);
}

// Without launch() there is no game state, and none of these calls may create it: the frame count
// stays 0 and the dump shows a null global.
TEST_F(AppTest, EntryPointsBeforeInitDoNothing) {
    skybolt::nativeRender();
    skybolt::nativeTouch(skybolt::TOUCH_BEGAN, 10.f, 10.f);
    skybolt::nativeBackKey();
    skybolt::nativeOnPause();
    skybolt::nativeOnResume();
    EXPECT_FALSE(skybolt::nativeInitialised());
    EXPECT_EQ(engine::Director::shared().frameCount(), 0u);
    EXPECT_NE(skybolt::nativeDump().find("\"global\":null"), std::string::npos);
}

// Texture loads complete on a fixed frame schedule when frames are fixed, so
// the start scene's count is the same at every frame however fast the loader is.
TEST_F(AppTest, StartSceneLoadCountDependsOnFramesNotOnTheClock) {
    // Each run must start cold: empty caches make the pictures load again, and the shutdown makes
    // launch() initialise anew instead of only posting the foreground event.
    auto loadedAt = [&](int frame, bool pause) {
        engine::TextureCache::shared().removeAll();
        engine::SpriteFrameCache::shared().removeAll();
        skybolt::nativeShutdown();
        launch();
        std::vector<int> counts;
        for (int f = 1; f <= frame; ++f) {
            // The sleep gives the loader 300 ms more before frame 3. If completions followed the
            // clock, the counts from there on could run ahead of the fast run.
            if (pause && f == 3) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            frames(1);
            auto layer = std::dynamic_pointer_cast<StartScene>(
                engine::Director::shared().runningScene()->children().front());
            counts.push_back(layer ? layer->loadedTextures() : -1);
        }
        return counts;
    };
    const std::vector<int> fast = loadedAt(30, false);
    EXPECT_EQ(loadedAt(30, true), fast);
    // One load per frame from frame 1 brings in all 14 by frame 14, and the count then holds until
    // frame 30.
    EXPECT_EQ(fast.back(), 14);
    EXPECT_EQ(fast.front(), 1);  // one completion per frame, from the first frame on
}

// No picture file is read twice on the way to the main menu: the start scene
// takes the loader's results.
TEST_F(AppTest, StartUpDecodesEachPictureAtMostOnce) {
    const int before = engine::imageDecodeCount();
    launch();
    untilFrame(481);
    EXPECT_EQ(scene(), "CMainUIScene");
    // The scene check above works without built pictures, so the skip comes after it; the decode
    // limit needs real files.
    if (resources_.empty()) GTEST_SKIP() << "resources not built";
    EXPECT_LE(engine::imageDecodeCount() - before, int(engine::TextureCache::shared().loadedPaths().size()));
}

TEST_F(AppTest, OnADesktopTheAutopilotShowsItsBadgeOverTheBattle) {
    setHostCapabilities({.hasTiltSensor = false, .isDesktop = true});
    skybolt::nativeStartBattle(1, 0);
    launch();
    untilFrame(500);
    ASSERT_EQ(scene(), "CGameScene");
    // The badge's light: 13 points in from its left end, on its middle line.
    const auto lightPixel = [&](const std::string& name) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(engine::Renderer::screenshot(path, [](engine::Canvas& c) { skybolt::nativeDraw(c); }));
        const std::optional<engine::DecodedImage> shot = engine::decodeImage(path);
        EXPECT_TRUE(shot);
        // The badge's left end is at 480 - 8 - 132 = 340, so x is 353. Image rows count from the
        // top, so height 712 becomes row 88, and the index is 88 * 480 + 353 = 42593.
        const int x = 480 - 8 - 132 + 13, y = 800 - 712;
        return shot ? shot->rgba[std::size_t(y) * 480 + std::size_t(x)] : 0u;
    };
    // No frame runs between the two pictures, so the battle stands still and a changed pixel comes
    // from the autopilot switch.
    const uint32_t without = lightPixel("off.png");
    skybolt::nativeSetAutopilot(true);
    const uint32_t with = lightPixel("on.png");
    skybolt::nativeSetAutopilot(false);
    EXPECT_NE(with, without);
    const uint8_t* c = reinterpret_cast<const uint8_t*>(&with);
    EXPECT_GT(c[0], 200);  // the badge's amber light
    EXPECT_GT(c[1], 170);
    EXPECT_LT(c[2], 120);
}
