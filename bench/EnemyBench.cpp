// The enemies at their busiest: each level's real scripts spawned in order
// against a fixed seed, with the real enemy aircraft, helicopters, ground
// units, their bullets, pickups and an invincible plane that fires back. For
// each level the frame with the most live enemies and bullets is found, and
// the logic of the frames around it is timed one by one; the whole script is
// also run against real time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchField.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/services/Store.h"
#include "game/app/GameReset.h"
#include "game/app/HostPaths.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr long kSeed = 42;

// The level's scripts spawned by their clock, one air and one ground entry a
// frame at most, as the battle does.
struct Level {
    std::string dir;
    std::shared_ptr<BenchField> layer;
    std::vector<FLY_DATA> air;
    std::vector<LAND_DATA> ground;
    std::size_t nextAir = 0, nextGround = 0;
    float clock = 0.f;
    int copies = 1;  // each script entry spawned this many times, side by side: the load scaled up

    explicit Level(int level, int copies_ = 1) : copies(copies_) {
        skybolt::resetGame();
        std::string pattern = (std::filesystem::temp_directory_path() / "skybolt-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::Store::shared().open(dir);
        skybolt::useResources(SKYBOLT_BUILD_RESOURCES);
        for (const char* plist : {"myarmy/MyArmy.plist", "mybullet/MyBullet.plist", "myeffect/MyEffect.plist",
                                  "myenemy/EnemyPlane.plist", "myitem/MyItem.plist", "myplayer/MyPlayer.plist",
                                  "MyUI/MyUI.plist"})
            engine::SpriteFrameCache::shared().addFramesWithFile(plist);
        srand48(kSeed);
        CGlobalData* g = CGlobalData::getSingleton();
        g->levelNumber = level;
        air = g->getLevelPlaneData(level);
        ground = g->getLevelLandData(level);
        auto scene = engine::Scene::create();
        layer = std::make_shared<BenchField>();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        auto plane = CPlayerSprite::createPlayer(PLAYER_PLANE_01);
        layer->addChild(plane, ZOrder::Player);
        layer->player_ = plane;
        plane->stopAllActions();
        plane->setPosition(240.f, 160.f);
        plane->activatePlayer();
        plane->setInvincible(true);
    }
    ~Level() {
        layer.reset();
        skybolt::resetGame();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void spawn() {
        clock += kFrame;
        CGlobalData::getSingleton()->battleClock += kFrame;
        if (nextAir < air.size() && clock > air[nextAir].time) {
            const FLY_DATA& entry = air[nextAir++];
            for (int c = 0; c < copies; ++c) {
                FLY_DATA e = entry;
                e.point.x += offset(c);
                engine::NodePtr n;
                if (e.kind <= ENEMY_FIGHTER_04) n = CEnemySprite::createEnemy(ENEMY_KINDS(e.kind), e, WEAPON_SINGLE);
                else if (e.kind <= ENEMY_HELI_02) n = CHelicopterSprite::createHeli(ENEMY_KINDS(e.kind), e);
                else if (e.kind == ENEMY_MINELAYER) n = CEnemySprite::createEnemy(ENEMY_MINELAYER, e, WEAPON_MINES);
                else if (e.kind == ENEMY_GUNSHIP) n = CEnemySprite::createEnemy(ENEMY_GUNSHIP, e, WEAPON_REPEAT);
                if (n) layer->addChild(n, ZOrder::Enemy);
            }
        }
        if (nextGround < ground.size() && clock > ground[nextGround].time) {
            const LAND_DATA& entry = ground[nextGround++];
            for (int c = 0; c < copies; ++c) {
                LAND_DATA e = entry;
                e.point.x += offset(c);
                layer->addChild(CArmySprite::createArmy(ARMY_KINDS(e.kind), e), ZOrder::Army);
            }
        }
    }
    // The copies of one entry 23 points apart, alternating sides of the original.
    static float offset(int copy) { return float((copy + 1) / 2 * 23 * (copy % 2 ? 1 : -1)); }
    void frame() {
        spawn();
        engine::Director::shared().drawFrame(kFrame);
    }
    int load() const {
        int n = 0;
        for (int tag : {Tag::Enemy, Tag::Helicopter, Tag::Army, Tag::EnemyBullet, Tag::PlayerBullet})
            n += countTagged(*layer, tag);
        return n;
    }
};

constexpr int kScriptFrames = 120 * 60;  // the script runs until the boss time
constexpr int kAround = 30;              // frames timed on either side of the busiest

// The busiest frame of `level` (its script spawned `copies` times over) is
// found in one run; then, run by run, the frames around it are timed one by one.
void timeBusiestFrames(benchmark::State& state, int level, int copies) {
    int busiest = 0, most = 0;
    {
        Level run(level, copies);
        for (int f = 1; f <= kScriptFrames; ++f) {
            run.frame();
            if (run.load() > most) {
                most = run.load();
                busiest = f;
            }
        }
    }
    double worst = 0.0, total = 0.0;
    int timed = 0, bullets = 0, enemies = 0;
    for (auto _ : state) {
        Level run(level, copies);
        for (int f = 1; f < std::max(1, busiest - kAround); ++f) run.frame();
        for (int f = 0; f < 2 * kAround; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            run.frame();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            ++timed;
            if (f == kAround) {
                bullets = countTagged(*run.layer, Tag::EnemyBullet) + countTagged(*run.layer, Tag::PlayerBullet);
                enemies = countTagged(*run.layer, Tag::Enemy) + countTagged(*run.layer, Tag::Helicopter) +
                          countTagged(*run.layer, Tag::Army);
            }
        }
    }
    state.counters["busiest_frame"] = busiest;
    state.counters["live_objects"] = most;
    state.counters["bullets"] = bullets;
    state.counters["enemies"] = enemies;
    state.counters["mean_ms"] = total / double(timed);
    state.counters["worst_ms"] = worst;
}

}  // namespace

// The logic of the level's busiest frames (spawning, every object's update
// and actions), timed frame by frame around the busiest one.
static void BM_BusiestScriptFrame(benchmark::State& state) { timeBusiestFrames(state, int(state.range(0)), 1); }
BENCHMARK(BM_BusiestScriptFrame)->DenseRange(1, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

// The load scaled up: level 7's script with every entry spawned 1, 2, 4, 8 and 16 times.
static void BM_ScaledScriptFrame(benchmark::State& state) { timeBusiestFrames(state, 7, int(state.range(0))); }
BENCHMARK(BM_ScaledScriptFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(3)->Unit(benchmark::kMillisecond);

// A level's whole script headless, against the 120 s it lasts in play.
static void BM_ScriptAgainstRealTime(benchmark::State& state) {
    const int level = int(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        Level run(level);
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kScriptFrames; ++f) run.frame();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["times_real_time"] = 120.0 / seconds;
}
BENCHMARK(BM_ScriptAgainstRealTime)->DenseRange(1, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
