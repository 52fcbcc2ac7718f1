// A busy battle frame through the game's own classes (the layer, the plane
// at its top power level firing, 300 bullets of mixed kinds walking the
// layer's children, 40 enemies that never die), its logic and its software
// draw; and a whole level run headless against real time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/Allocations.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/runtime/Director.h"
#include "engine/services/Store.h"
#include "game/app/BattleStart.h"
#include "game/app/GameReset.h"
#include "game/app/HostPaths.h"
#include "game/app/NativeEntry.h"
#include "game/battle/BattleAutomation.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/CGameScene.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CHittable.h"
#include "game/state/CGlobalData.h"
#include "game/state/GameClock.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kBullets = 300;
constexpr int kEnemies = 40;

// An enemy that can always be hit and never dies: the frame stays the same frame after frame.
class BenchEnemy : public engine::Sprite, public CHittable {
public:
    bool isCheck() const override { return true; }
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int damage) override { hits += damage > 0; }
    long hits = 0;
};

// The mixed shots in flight: the player's gun, lasers, sine balls and
// crescents going up; enemy shots, spinning and fire balls coming down.
struct Shot {
    int tag;
    BULLET_KINDS kind;
    float dy;
};
constexpr Shot kShots[] = {
    {Tag::PlayerBullet, BULLET_01, 1.f},          {Tag::PlayerBullet, BULLET_02, 1.f},
    {Tag::PlayerBullet, BULLET_LASER, 1.f},       {Tag::PlayerBullet, BULLET_SINBALL_RIGHT, 1.f},
    {Tag::PlayerBullet, BULLET_CRESCENT_LEFT, 1.f}, {Tag::PlayerBullet, BULLET_10, 1.f},
    {Tag::EnemyBullet, BULLET_03, -1.f},          {Tag::EnemyBullet, BULLET_FIREBALL, -1.f},
};

struct Battle {
    std::string dir;
    std::weak_ptr<CGameLayer> layer;
    unsigned seed = 7;
    int shots = 0;
    int bullets = kBullets;  // kept in flight

    float next(float range) {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 10000) / 10000.f * range;
    }
    // Brings the bullets in flight back to `bullets` (new shots replace those
    // that hit or left the screen), as the guns of a busy frame would.
    void topUp() {
        auto l = layer.lock();
        int flying = countTagged(*l, Tag::PlayerBullet) + countTagged(*l, Tag::EnemyBullet);
        for (; flying < bullets; ++flying) {
            const Shot& shot = kShots[shots++ % 8];
            BULLET_DATA data;
            data.mode = shot.kind;
            data.speed = 300.f;
            data.direction = {0.f, shot.dy};
            data.amplitude = shot.kind == BULLET_SINBALL_RIGHT ? 45.f : 1.f;
            auto bullet = CBullet::createBullet(shot.tag, data, shot.kind);
            bullet->setPosition(next(480.f), shot.dy > 0 ? next(400.f) : 400.f + next(400.f));
            l->addChild(bullet, shot.tag == Tag::PlayerBullet ? ZOrder::PlayerBullet : ZOrder::EnemyBullet);
        }
    }
};

Battle openBusyBattle(int bullets = kBullets, int enemies = kEnemies) {
    Battle b;
    b.bullets = bullets;
    skybolt::resetGame();
    std::string pattern = (std::filesystem::temp_directory_path() / "skybolt-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) b.dir = pattern;
    engine::Store::shared().open(b.dir);
    skybolt::useResources(SKYBOLT_BUILD_RESOURCES);
    for (const char* plist : {"myplayer/MyPlayer.plist", "MyUI/MyUI.plist", "MyUI/MyUI_2.plist", "MyUI/MyUI_3.plist"})
        engine::SpriteFrameCache::shared().addFramesWithFile(plist);
    skybolt::setFixedTimeMillis(42);
    srand48(42);
    skybolt::selectBattle(1, 0);
    BattleAutomation::setInvincible(true);
    engine::Director::shared().runWithScene(CGameScene::scene());
    for (const engine::NodePtr& child : engine::Director::shared().runningScene()->children())
        if (auto l = std::dynamic_pointer_cast<CGameLayer>(child)) b.layer = l;
    auto layer = b.layer.lock();
    for (int i = 0; i < 70; ++i) engine::Director::shared().drawFrame(kFrame);  // the plane has entered

    for (int i = 0; i < enemies; ++i) {
        auto enemy = std::make_shared<BenchEnemy>();
        enemy->setDisplayFrameByName(i % 2 ? "NPC_Plane01_0003.png" : "NPC_Plane02_0003.png");
        enemy->setPosition(b.next(480.f), 450.f + b.next(350.f));
        layer->addChild(enemy, ZOrder::Enemy, Tag::Enemy);
    }
    // The plane at its top power level, firing.
    if (auto plane = layer->player()) {
        plane->addPower();
        plane->addPower();
    }
    b.topUp();
    return b;
}

void closeBattle(Battle& b) {
    skybolt::resetGame();
    std::error_code ec;
    std::filesystem::remove_all(b.dir, ec);
}

void runFrames(benchmark::State& state, bool planeFiring, int bullets = kBullets, int enemies = kEnemies) {
    Battle b = openBusyBattle(bullets, enemies);
    if (!planeFiring) {
        if (auto plane = b.layer.lock()->player()) plane->removeFromParent(true);
    }
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.topUp();
        state.ResumeTiming();
        const long before = bench::allocations();
        engine::Director::shared().drawFrame(kFrame);
        allocations += bench::allocations() - before;
    }
    state.counters["children"] = double(b.layer.lock()->childrenCount());
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    closeBattle(b);
}

}  // namespace

// Every scheduled update and action of one frame: the battle loop, the plane
// and its gun (its new shots are the frame's only allocations), 300 bullets
// each walking the layer's children.
static void BM_BattleFrameLogic(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_BattleFrameLogic)->Unit(benchmark::kMillisecond);

// The load scaled: 75 bullets and 10 enemies times 1, 2, 4, ... 32.
static void BM_BattleFrameLogicScaled(benchmark::State& state) {
    const int times = int(state.range(0));
    runFrames(state, true, 75 * times, 10 * times);
}
BENCHMARK(BM_BattleFrameLogicScaled)->RangeMultiplier(2)->Range(1, 32)->Unit(benchmark::kMillisecond);

// The same without the plane: no new shots; what is still allocated comes from
// the level's script, which goes on spawning, and the enemies' own actions.
static void BM_BattleFrameLogicNoNewShots(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_BattleFrameLogicNoNewShots)->Unit(benchmark::kMillisecond);

// The same frame drawn into the software canvas of headless screenshots.
static void BM_BattleFrameSoftwareDraw(benchmark::State& state) {
    // As in a headless run with screenshots: pictures decoded when first drawn, then kept.
    auto headless = engine::Renderer::createHeadless();
    Battle b = openBusyBattle();
    engine::SoftwareCanvas canvas(480, 800);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::allocations();
        canvas.clear();
        engine::Director::shared().drawScene(canvas);
        benchmark::DoNotOptimize(canvas.pixel(0, 0));  // flushes the batched drawing
        allocations += bench::allocations() - before;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    closeBattle(b);
}
BENCHMARK(BM_BattleFrameSoftwareDraw)->Unit(benchmark::kMillisecond);

// Level 1 headless through the library's entry points, as
// `skybolt --headless --battle 1` with `invincible on`, `frames 9000`, `quit`:
// with the binary's headless renderer, so pictures are read for their headers only.
static void BM_HeadlessLevelOne(benchmark::State& state) {
    constexpr int kFrames = 9000;
    constexpr int kStartFrames = 480;  // the start scene's 6 s and its fade into the battle
    double seconds = 0.0, battleSeconds = 0.0;
    for (auto _ : state) {
        skybolt::resetGame();
        std::string dir = (std::filesystem::temp_directory_path() / "skybolt-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) dir.clear();
        engine::Store::shared().open(dir);
        skybolt::useResources(SKYBOLT_BUILD_RESOURCES);
        skybolt::setFixedTimeMillis(42);
        auto headless = engine::Renderer::createHeadless();
        skybolt::nativeSetFrameTime(kFrame);
        skybolt::nativeStartBattle(1, 0);
        skybolt::nativeSetInvincible(true);
        const auto start = std::chrono::steady_clock::now();
        skybolt::nativeInit(480, 800);
        for (int i = 0; i < kStartFrames; ++i) skybolt::nativeRender();
        const auto battle = std::chrono::steady_clock::now();
        for (int i = kStartFrames; i < kFrames; ++i) skybolt::nativeRender();
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(end - start).count();
        battleSeconds += std::chrono::duration<double>(end - battle).count();
        skybolt::resetGame();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The whole run, start-up included, and the battle's frames alone.
    state.counters["x_realtime"] = kFrames * double(kFrame) * double(state.iterations()) / seconds;
    state.counters["x_realtime_battle"] =
        (kFrames - kStartFrames) * double(kFrame) * double(state.iterations()) / battleSeconds;
}
BENCHMARK(BM_HeadlessLevelOne)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
