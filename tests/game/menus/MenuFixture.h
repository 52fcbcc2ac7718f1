#pragma once
// Every menu test starts from an empty settings store in its own temporary
// folder, a fresh global state, silent recording audio, the interface sheets
// loaded and a fresh director. Screens run in the director and are driven
// through the input dispatcher, as a player's touches would be. The fixture
// checks that no node outlives the test. Every screen is registered, as at launch.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/input/InputDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Device.h"
#include "engine/services/Store.h"
#include "game/app/GameReset.h"
#include "game/app/HostPaths.h"
#include "game/app/Screens.h"
#include "game/state/SceneNames.h"
#include "game/state/CGlobalData.h"
#include "game/state/GameClock.h"
#include "game/state/ScreenFlow.h"
#include "tests/engine/support/TempDir.h"
#include "tests/support/FindFrame.h"
#include "tests/support/LiveNodes.h"

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        skybolt::resetGame();
        skybolt::registerScreens();
        liveNodes.start();
        ASSERT_FALSE(dir_.path().empty());
        engine::Store::shared().open(dir_.path());
        engine::Device::setLanguage(engine::Language::English);
        skybolt::useResources(SKYBOLT_BUILD_RESOURCES);
        skybolt::setFixedTimeMillis(123456789);
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
        for (const char* sheet : {"MyUI/MyUI.plist", "MyUI/MyUI_2.plist", "MyUI/MyUI_3.plist", "myplayer/MyPlayer.plist"})
            frames.addFramesWithFile(sheet);
        g = CGlobalData::getSingleton();
    }

    void TearDown() override {
        liveNodes.expectNoneLeaked();
        skybolt::resetGame();
        skybolt::clearScreenFactories();
        engine::Device::clearLanguage();
    }

    // Shows a screen and steps one frame, so a pending change has happened.
    void show(engine::ScenePtr scene) {
        engine::Director::shared().runWithScene(std::move(scene));
        frame();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Director::shared().drawFrame(1.f / 60.f);
    }

    // The screen's one layer, as its class.
    template <class T>
    std::shared_ptr<T> screen() const {
        const engine::ScenePtr& scene = engine::Director::shared().runningScene();
        if (!scene) return nullptr;
        for (const engine::NodePtr& child : scene->children())
            if (auto layer = std::dynamic_pointer_cast<T>(child)) return layer;
        return nullptr;
    }
    // The running screen's name, as the dump gives it.
    std::string sceneClass() const { return skybolt::sceneName(engine::Director::shared().runningScene().get()); }

    // The first node in drawing order showing this picture, visible or not.
    engine::NodePtr findFrame(const std::string& name, bool visibleOnly = false) const {
        return findFrameUnder(engine::Director::shared().runningScene(), name, visibleOnly);
    }

    // A finger down and up at a point (logical coordinates), then one frame.
    void tapAt(engine::Vec2 p) {
        engine::InputDispatcher::shared().touchBegan(1, p);
        engine::InputDispatcher::shared().touchEnded(1, p);
        frame();
    }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        engine::InputDispatcher::shared().touchBegan(1, from);
        engine::InputDispatcher::shared().touchMoved(1, to);
        engine::InputDispatcher::shared().touchEnded(1, to);
        frame();
    }
    static engine::Vec2 centre(const engine::NodePtr& node) {
        const engine::Rect box = node->worldBoundingBox();
        return {box.midX(), box.midY()};
    }
    // Taps the middle of the visible picture with this name; fails when none shows.
    void tap(const std::string& frameName) {
        engine::NodePtr node = findFrame(frameName, true);
        ASSERT_NE(node, nullptr) << frameName << " is not on screen";
        tapAt(centre(node));
    }
    void backKey() {
        engine::InputDispatcher::shared().backKey();
        frame();
    }

    int clicks() const {
        const auto& counts = engine::Audio::shared().effectCounts();
        auto it = counts.find("sounds/Click_01.ogg");
        return it == counts.end() ? 0 : it->second;
    }

    // The settings store as it is on disk.
    void reopenStore() {
        engine::Store::shared().reset();
        engine::Store::shared().open(dir_.path());
    }

    CGlobalData* g = nullptr;
    TempDir dir_;
    LiveNodes liveNodes;
};
