#pragma once
// Every start-up test launches the game from nothing: an empty settings store
// in its own temporary folder, silent audio, empty caches, a fresh director,
// no application yet, frames of exactly 1/60 s and a fixed clock for the seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/input/InputDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Notifications.h"
#include "engine/services/Store.h"
#include "game/state/GameClock.h"
#include "game/app/GameReset.h"
#include "game/app/HostBridge.h"
#include "game/app/HostPaths.h"
#include "game/app/NativeEntry.h"
#include "game/state/SceneNames.h"
#include "game/state/CGlobalData.h"
#include "game/state/UserData.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/LiveNodes.h"

// A host whose "is_open_music" answers a fixed value, or that has no such method.
class TestHost : public skybolt::HostBridge {
public:
    explicit TestHost(std::optional<int> answer) : answer_(answer) {}
    std::optional<int> isOpenMusic() override {
        ++questions;
        return answer_;
    }
    int questions = 0;

private:
    std::optional<int> answer_;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        skybolt::resetGame();
        liveNodes.start();
        ASSERT_FALSE(dir_.path().empty());
        engine::Store::shared().open(dir_.path());
        std::error_code ec;
        resources_ = std::filesystem::is_directory(SKYBOLT_BUILD_RESOURCES, ec) ? SKYBOLT_BUILD_RESOURCES : "";
        skybolt::useResources(resources_);
        skybolt::setFixedTimeMillis(123456789);
        skybolt::nativeSetFrameTime(1.f / 60.f);
        host_ = std::make_shared<TestHost>(0);
        skybolt::setHostBridge(host_);
    }

    void TearDown() override {
        liveNodes.expectNoneLeaked();
        skybolt::resetGame();
        host_.reset();
    }

    // Stores the player's sound option as an earlier run would have left it.
    void storeSoundOption(bool on) {
        CGlobalData::resetSingleton();  // writes the first-run profile
        engine::Store::shared().setBool("Music", on);
        engine::Store::shared().flush();
        CGlobalData::resetSingleton();
    }

    void useHost(std::optional<int> answer) {
        host_ = std::make_shared<TestHost>(answer);
        skybolt::setHostBridge(host_);
    }

    void launch(int width = 480, int height = 800) { skybolt::nativeInit(width, height); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) skybolt::nativeRender();
    }
    // Renders until the director has stepped `n` frames in all.
    void untilFrame(uint64_t n) {
        while (engine::Director::shared().frameCount() < n) skybolt::nativeRender();
    }

    std::string scene() const { return skybolt::sceneName(engine::Director::shared().runningScene().get()); }

    TempDir dir_;
    std::string resources_;
    std::shared_ptr<TestHost> host_;
    LiveNodes liveNodes;
};
