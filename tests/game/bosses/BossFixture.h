#pragma once
// Bosses on their own: a fresh engine and game state, a running scene with one
// plain layer standing in for the battle layer, the built battle sheets in the
// frame cache, sound on (to hear the warning and the music), a fixed seed and
// frames of exactly 1/60 s, and ways to beat whatever a boss puts up (its
// target part, or boss seven's drones) to run it to a given stage. Every test
// ends with as many live nodes as it started with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Store.h"
#include "game/app/GameReset.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/CDrone.h"
#include "game/enemies/CEnemySprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CBattleField.h"
#include "game/rules/CDumpable.h"
#include "game/state/CGlobalData.h"
#include "tests/engine/support/TempDir.h"
#include "tests/game/player/FakeBattleLayer.h"
#include "tests/support/LiveNodes.h"

// What a bullet was fired with, kept after the bullet itself is gone.
struct Shot {
    int kind, mode, damage, z;
    float speed;
    engine::Vec2 direction, position;
    static Shot of(const CBullet& b) {
        return {b.kind(), b.mode(), b.damage(), b.zOrder(), b.speed(), b.direction(), b.position()};
    }
};

// The enemy bullets that appeared since the last look, in the order they were added.
class ShotLog {
public:
    std::vector<CBullet*> fresh(engine::Node& layer) {
        std::erase_if(seen_, [](const std::weak_ptr<engine::Node>& w) { return w.expired(); });
        std::vector<CBullet*> out;
        forEachTagged(layer, Tag::EnemyBullet, [&](engine::Node& n) {
            for (const auto& w : seen_)
                if (w.lock().get() == &n) return;
            seen_.push_back(n.shared_from_this());
            out.push_back(static_cast<CBullet*>(&n));
        });
        return out;
    }

private:
    std::vector<std::weak_ptr<engine::Node>> seen_;
};

class BossTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr long kSeed = 20261223;

    void SetUp() override {
        skybolt::resetGame();
        liveNodes_.start();
        ASSERT_FALSE(dir_.path().empty());
        engine::Store::shared().open(dir_.path());
        engine::TextureCache::shared().setResourceRoot(SKYBOLT_BUILD_RESOURCES);
        for (const char* sheet : {"myenemy/EnemyPlane.plist", "mybullet/MyBullet.plist", "myeffect/MyEffect.plist",
                                  "myplayer/MyPlayer.plist", "MyUI/MyUI.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addFramesWithFile(sheet)) << sheet;
        srand48(kSeed);
        g = CGlobalData::resetSingleton();
        g->levelNumber = 2;
        g->soundOn = true;
        scene_ = engine::Scene::create();
        layer_ = std::make_shared<FakeBattleLayer>();
        scene_->addChild(layer_);
        engine::Director::shared().runWithScene(scene_);
        frames(1);  // the scene is running: bosses enter as they are added
    }

    void TearDown() override {
        layer_.reset();
        scene_.reset();
        liveNodes_.expectNoneLeaked();
        skybolt::resetGame();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().drawFrame(kFrame);
    }
    void seconds(float s) { frames(int(s * 60.f + 0.5f)); }

    // Steps frames until `done` holds (at most `limit` seconds); the frames taken.
    template <class F>
    int until(F&& done, float limit = 60.f) {
        int n = 0;
        while (!done() && n < int(limit * 60.f)) {
            frames(1);
            ++n;
        }
        return n;
    }

    template <class B, class... Args>
    std::shared_ptr<B> addBoss(Args... args) {
        auto boss = B::createBoss(args...);
        layer_->addChild(boss, ZOrder::Boss);
        return boss;
    }

    // A boss added and run through its entry, to the frame its stage one begins.
    template <class B>
    std::shared_ptr<B> fightingBoss() {
        auto boss = addBoss<B>();
        until([&] { return boss->stage() == BossStage::StageOne; });
        return boss;
    }

    std::vector<CDrone*> drones() {
        std::vector<CDrone*> out;
        forEachTagged(*layer_, Tag::Drone, [&](engine::Node& n) { out.push_back(static_cast<CDrone*>(&n)); });
        return out;
    }
    // One crushing hit on the boss and on every drone that can be hit now.
    template <class B>
    void strike(B& boss) {
        if (boss.isCheck() && boss.hitPoints() > 0) boss.underAttack(boss.hitPoints());
        for (CDrone* d : drones())
            if (d->isCheck()) d->underAttack(d->hitPoints());
    }
    // Steps (striking) until the boss is in `stage`.
    template <class B>
    void reach(B& boss, BossStage stage, float limit = 90.f) {
        until([&] {
            if (boss.stage() == stage) return true;
            strike(boss);
            return false;
        }, limit);
    }

    // A boss added and run (striking) to `stage`.
    template <class B>
    std::shared_ptr<B> inStage(BossStage stage) {
        auto boss = addBoss<B>();
        reach(*boss, stage);
        return boss;
    }

    // The battle's plane, held still at `at` in its entry: bosses aim at it,
    // but it neither fires nor can be hurt.
    std::shared_ptr<CPlayerSprite> addPlane(engine::Vec2 at) {
        auto plane = CPlayerSprite::createPlayer(PLAYER_PLANE_01);
        plane->stopAllActions();
        plane->setPosition(at);
        layer_->addChild(plane, ZOrder::Player);
        layer_->setPlayer(plane);
        return plane;
    }

    // The boss's lower-left corner in the layer: where its parts' positions start.
    template <class B>
    engine::Vec2 corner(const B& boss) {
        return boss.position() - engine::Vec2{B::kSize.width, B::kSize.height} * 0.5f;
    }
    // A still player bullet at `at`, tested against the layer on the next frame.
    std::shared_ptr<CBullet> bulletAt(engine::Vec2 at, int damage = 10) {
        BULLET_DATA d;
        d.speed = 0.f;
        d.damage = damage;
        auto b = CBullet::createBullet(Tag::PlayerBullet, d, BULLET_01);
        b->setPosition(at);
        layer_->addChild(b, ZOrder::PlayerBullet);
        return b;
    }

    std::vector<CBullet*> shots() {
        std::vector<CBullet*> out;
        forEachTagged(*layer_, Tag::EnemyBullet, [&](engine::Node& n) { out.push_back(static_cast<CBullet*>(&n)); });
        return out;
    }
    // The enemy shots of the next `seconds`, copied as they appear.
    std::vector<Shot> shotsFor(float seconds) {
        std::vector<Shot> out;
        log_.fresh(*layer_);
        for (int f = 0; f < int(seconds * 60.f); ++f) {
            frames(1);
            for (CBullet* b : log_.fresh(*layer_)) out.push_back(Shot::of(*b));
        }
        return out;
    }
    void clearShots() {
        forEachTagged(*layer_, Tag::EnemyBullet, [&](engine::Node& n) { n.removeFromParent(true); });
    }
    std::vector<CEnemySprite*> escorts() {
        std::vector<CEnemySprite*> out;
        forEachTagged(*layer_, Tag::Enemy, [&](engine::Node& n) { out.push_back(static_cast<CEnemySprite*>(&n)); });
        return out;
    }
    // Aircraft the bosses called in so far (counted as they appear).
    int appearedAircraft() const {
        int n = 0;
        for (int k : g->airAppeared) n += k;
        return n;
    }
    // What `node` writes into the automation dump, as one JSON object.
    static std::string dumpOf(const CDumpable& node) {
        std::string json;
        skybolt::JsonWriter out(json);
        out.beginObject();
        node.dumpState(out);
        out.endObject();
        return json;
    }
    int effectCount(const std::string& path) const {
        const auto& counts = engine::Audio::shared().effectCounts();
        auto it = counts.find(path);
        return it == counts.end() ? 0 : it->second;
    }

    CGlobalData* g = nullptr;
    std::shared_ptr<engine::Scene> scene_;
    std::shared_ptr<FakeBattleLayer> layer_;
    ShotLog log_;

private:
    LiveNodes liveNodes_;
    TempDir dir_;
};

// The states in failure messages, numbered as the dump shows them.
inline std::ostream& operator<<(std::ostream& os, BossStage s) { return os << static_cast<int>(s); }
inline std::ostream& operator<<(std::ostream& os, BossLife s) { return os << static_cast<int>(s); }
inline std::ostream& operator<<(std::ostream& os, DroneStage s) { return os << static_cast<int>(s); }

// Vectors compared within float noise.
inline void expectNear(engine::Vec2 got, engine::Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}
