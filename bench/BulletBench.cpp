// One frame of bullet logic in a busy battle: a layer of 400 children with
// 300 bullets of mixed kinds in flight (player shots, sine balls, crescents,
// homing rockets, enemy shots and rockets), 40 hittable enemies, the player's
// plane parked as the enemy bullets' target and the map, clouds and effects;
// and the same with 400 children besides the bullets.
// Every bullet walks the layer's children each frame. Nothing hits and
// nothing leaves during the run, so every frame costs the same.
// Allocations are counted through a replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/Allocations.h"
#include "bench/support/BenchField.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/runtime/Director.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CHittable.h"
#include "game/state/CGlobalData.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kEnemies = 40;
constexpr int kBullets = 300;
constexpr float kCrawl = 0.01f;  // points per second: in flight, yet nothing arrives during the run

class Enemy : public engine::Sprite, public CHittable {
public:
    bool isCheck() const override { return true; }
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int) override { ++hits; }
    int hits = 0;
};

struct Battle {
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<BenchField> layer;
};

Battle busyBattle(int otherChildren) {
    engine::Director& d = engine::Director::shared();
    d.reset();
    engine::TextureCache::shared().setResourceRoot(SKYBOLT_BUILD_RESOURCES);
    for (const char* sheet : {"myplayer/MyPlayer.plist", "mybullet/MyBullet.plist", "myeffect/MyEffect.plist",
                              "myenemy/EnemyPlane.plist"})
        engine::SpriteFrameCache::shared().addFramesWithFile(sheet);
    srand48(7);
    CGlobalData* g = CGlobalData::getSingleton();
    g->levelNumber = 3;

    Battle b{engine::Scene::create(), std::make_shared<BenchField>()};
    b.scene->addChild(b.layer);
    d.runWithScene(b.scene);

    // Map tiles, clouds, shadows, effects: untagged children in every z-order band.
    const int bands[] = {ZOrder::Map, ZOrder::SmallCloud, ZOrder::Shadow, ZOrder::BigCloud, ZOrder::Assess};
    for (int i = 0; i < otherChildren; ++i) {
        auto s = engine::Sprite::createWithFrameName("Cloud_01.png");
        s->setPosition(float(i * 37 % 480), float(i * 53 % 800));
        b.layer->addChild(s, bands[i % 5]);
    }
    // Enemies across the top of the screen, rotated like planes on their paths.
    const int tags[] = {Tag::Enemy, Tag::Enemy, Tag::Helicopter, Tag::Army};
    for (int i = 0; i < kEnemies; ++i) {
        auto e = std::make_shared<Enemy>();
        e->setDisplayFrameByName("NPC_Plane01_0004.png");
        e->setContentSize({40.f, 40.f});
        e->setPosition(12.f + float(i % 20) * 23.f, 660.f + float(i / 20) * 60.f);
        e->setRotation(float(i * 17 % 360));
        int tag = tags[i % 4];
        b.layer->addChild(e, tag == Tag::Army ? ZOrder::Army : ZOrder::Enemy, tag);
    }
    auto p = CPlayerSprite::createPlayer(PLAYER_PLANE_01);
    b.layer->addChild(p, ZOrder::Player);
    b.layer->player_ = p;
    p->stopAllActions();
    p->setVisible(true);
    p->setPosition(240.f, 160.f);
    p->activatePlayer();
    p->setAutoFly();  // parked: a target that does not fire

    // The player's bullets in the middle band, the enemy's above them: none meets anything.
    struct Mix {
        int tag;
        BULLET_KINDS kind;
        float amplitude;
    };
    const Mix mix[] = {
        {Tag::PlayerBullet, BULLET_01, 0.f},          {Tag::PlayerBullet, BULLET_02, 0.f},
        {Tag::PlayerBullet, BULLET_LASER, 0.f},       {Tag::PlayerBullet, BULLET_SINBALL_RIGHT, 45.f},
        {Tag::PlayerBullet, BULLET_CRESCENT_LEFT, 0.f}, {Tag::PlayerBullet, BULLET_TRACKROCKET, 0.f},
        {Tag::EnemyBullet, BULLET_01, 0.f},           {Tag::EnemyBullet, BULLET_03, 0.f},
        {Tag::EnemyBullet, BULLET_10, 0.f},           {Tag::EnemyBullet, BULLET_TRACKROCKET, 0.f},
    };
    for (int i = 0; i < kBullets; ++i) {
        const Mix& m = mix[i % 10];
        BULLET_DATA data;
        data.mode = m.kind;
        data.speed = kCrawl;
        data.amplitude = m.amplitude;
        auto bullet = CBullet::createBullet(m.tag, data, m.kind);
        const bool mine = m.tag == Tag::PlayerBullet;
        bullet->setPosition(20.f + float(i * 29 % 440), mine ? 300.f + float(i % 7) * 30.f : 520.f + float(i % 3) * 20.f);
        b.layer->addChild(bullet, mine ? ZOrder::PlayerBullet : ZOrder::EnemyBullet);
    }
    for (int i = 0; i < 3; ++i) d.drawFrame(kFrame);  // targets chosen, pools warm
    return b;
}

void BM_BulletFrame(benchmark::State& state) {
    Battle b = busyBattle(int(state.range(0)));
    engine::Director& d = engine::Director::shared();
    const std::size_t children = b.layer->childrenCount();
    long before = bench::allocations();
    for (auto _ : state) d.drawFrame(kFrame);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::allocations() - before) / double(state.iterations()));
    state.counters["children"] = double(children);
    state.counters["bullets_left"] = double(countTagged(*b.layer, Tag::PlayerBullet) + countTagged(*b.layer, Tag::EnemyBullet));
    d.reset();
}
// The argument is the number of untagged children: 59 make 400 children in
// all (with the bullets, the enemies and the plane), 360 make 400 besides the bullets.
BENCHMARK(BM_BulletFrame)->Arg(59)->Arg(360)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
