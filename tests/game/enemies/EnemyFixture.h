#pragma once
// Enemies, pickups, power-ups and bombs on their own: every engine and game
// singleton reset, a settings store in its own folder, the built sheets in the
// frame cache, a fixed seed, frames of exactly 1/60 s, and a plain layer that
// stands in for the battle layer (it answers player()). Every test ends with
// as many live nodes as it started with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Device.h"
#include "engine/services/Store.h"
#include "game/app/GameReset.h"
#include "game/app/HostPaths.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"
#include "tests/engine/support/TempDir.h"
#include "tests/game/player/FakeBattleLayer.h"
#include "tests/support/LiveNodes.h"

// A plane that only records what hits it.
class RecordingPlayer : public CPlayerSprite {
public:
    void underAttack(int damage) override { hits.push_back(damage); }
    std::vector<int> hits;
};

class EnemyTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr long kSeed = 20261223;

    void SetUp() override {
        skybolt::resetGame();
        ASSERT_FALSE(dir_.path().empty());
        engine::Store::shared().open(dir_.path());
        engine::Device::setLanguage(engine::Language::English);
        skybolt::useResources(SKYBOLT_BUILD_RESOURCES);
        for (const char* sheet : {"myarmy/MyArmy.plist", "mybullet/MyBullet.plist", "myeffect/MyEffect.plist",
                                  "myenemy/EnemyPlane.plist", "myitem/MyItem.plist", "myplayer/MyPlayer.plist",
                                  "MyUI/MyUI.plist", "MyUI/MyUI_2.plist", "MyUI/MyUI_3.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addFramesWithFile(sheet)) << sheet;
        g = CGlobalData::resetSingleton();
        g->levelNumber = 1;
        g->battleClock = 100.f;
        g->lastDropTime = 100.f;  // no drops unless a test asks for them
        srand48(kSeed);
        liveNodes_.start();
        auto scene = engine::Scene::create();
        layer = std::make_shared<FakeBattleLayer>();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    void TearDown() override {
        layer.reset();
        liveNodes_.expectNoneLeaked();
        skybolt::resetGame();
        engine::Device::clearLanguage();
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::Director::shared().drawFrame(dt);
    }
    void seconds(float s) { frames(int(s * 60.f + 0.5f)); }

    // A plane standing still at `at`: active (it fires, runs power-ups and can
    // be hurt) or still entering (it does neither).
    template <class P = CPlayerSprite>
    std::shared_ptr<P> addPlayer(engine::Vec2 at, bool active = false) {
        auto p = std::make_shared<P>();
        p->createSprite(PLAYER_PLANE_01);
        p->setTag(Tag::Player);
        layer->addChild(p, ZOrder::Player);
        layer->setPlayer(p);
        p->stopAllActions();
        p->setVisible(true);
        p->setPosition(at);
        if (active) p->activatePlayer();
        return p;
    }

    std::vector<engine::NodePtr> tagged(int tag) const {
        std::vector<engine::NodePtr> out;
        for (const engine::NodePtr& c : layer->children())
            if (c->tag() == tag) out.push_back(c);
        return out;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> ofClass() const {
        std::vector<std::shared_ptr<T>> out;
        for (const engine::NodePtr& c : layer->children())
            if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(t);
        return out;
    }
    // Runs `n` frames and takes every bullet of `tag` off the layer after each,
    // calling `seen` for it: each shot is seen exactly once.
    void framesCollecting(int n, int tag, const std::function<void(CBullet&, int frame)>& seen) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            for (const engine::NodePtr& b : tagged(tag)) {
                if (auto bullet = std::dynamic_pointer_cast<CBullet>(b)) seen(*bullet, i + 1);
                b->removeFromParent(true);
            }
        }
    }
    int effectCount(const std::string& part) const {
        int n = 0;
        for (const auto& [path, count] : engine::Audio::shared().effectCounts())
            if (path.find(part) != std::string::npos) n += count;
        return n;
    }

    CGlobalData* g = nullptr;
    std::shared_ptr<FakeBattleLayer> layer;

private:
    TempDir dir_;
    LiveNodes liveNodes_;
};
