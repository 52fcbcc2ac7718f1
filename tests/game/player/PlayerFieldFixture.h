#pragma once
// Battle objects on their own: a fresh director running a scene with one
// plain layer that stands in for the battle layer (it answers player()),
// the built battle sheets in the frame cache, an empty settings store in its
// own folder, silent audio, a fixed seed and frames of exactly 1/60 s. Every
// test ends with as many live nodes as it started with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineReset.h"
#include "engine/services/Store.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"
#include "tests/engine/support/TempDir.h"
#include "tests/game/player/FakeBattleLayer.h"
#include "tests/support/LiveNodes.h"

class PlayerFieldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr long kSeed = 20261223;

    void SetUp() override {
        engine::resetEngine();
        liveNodes_.start();
        ASSERT_FALSE(dir_.path().empty());
        engine::Store::shared().open(dir_.path());
        engine::TextureCache::shared().setResourceRoot(SKYBOLT_BUILD_RESOURCES);
        for (const char* sheet : {"myplayer/MyPlayer.plist", "mybullet/MyBullet.plist", "myeffect/MyEffect.plist",
                                  "myitem/MyItem.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addFramesWithFile(sheet)) << sheet;
        srand48(kSeed);
        g = CGlobalData::resetSingleton();
        g->levelNumber = 1;
        scene_ = engine::Scene::create();
        layer_ = std::make_shared<FakeBattleLayer>();
        scene_->addChild(layer_);
        engine::Director::shared().runWithScene(scene_);
    }

    void TearDown() override {
        layer_.reset();
        scene_.reset();
        liveNodes_.expectNoneLeaked();
        engine::resetEngine();
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::Director::shared().drawFrame(dt);
    }

    // A plane on the layer as the battle adds it, still entering.
    std::shared_ptr<CPlayerSprite> addPlayer(PLAYER_KINDS kind = PLAYER_PLANE_01) {
        auto p = CPlayerSprite::createPlayer(kind);
        layer_->addChild(p, ZOrder::Player);
        layer_->setPlayer(p);
        return p;
    }

    // A plane past its entry, active at `at`.
    std::shared_ptr<CPlayerSprite> activePlayer(PLAYER_KINDS kind = PLAYER_PLANE_01, engine::Vec2 at = {240.f, 300.f}) {
        auto p = addPlayer(kind);
        p->stopAllActions();
        p->setVisible(true);
        p->setPosition(at);
        p->activatePlayer();
        return p;
    }

    CGlobalData* g = nullptr;
    std::shared_ptr<engine::Scene> scene_;
    std::shared_ptr<FakeBattleLayer> layer_;

private:
    LiveNodes liveNodes_;
    TempDir dir_;
};
