// A busy battle frame through the game's own classes (the layer, the plane,
// bullets walking the layer's children, 40 enemies), its logic and its
// software draw; and a whole level run headless against real time.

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

// Stands for a bullet in flight: moves, and each frame walks the layer's
// children for something to hit, as a bullet does; wraps at the top so that
// the count stays constant.
class BenchBullet : public engine::Sprite {
public:
    void update(float dt) override {
        setPosition(position().x, position().y + 900.f * dt > 800.f ? 0.f : position().y + 900.f * dt);
        engine::NodePtr parent = this->parent();
        if (!parent) return;
        const engine::Rect box = boundingBox();
        forEachTagged(*parent, tag() == Tag::PlayerBullet ? std::initializer_list<int>{Tag::Enemy, Tag::Army, Tag::Boss}
                                                          : std::initializer_list<int>{Tag::Player},
                      [&](engine::Node& target) {
                          CHittable* h = hittableOf(target);
                          if (h && h->isCheck() && h->getCurBoundbox().intersectsRect(box)) return false;
                          return true;
                      });
    }
};

const char* kBulletFrames[] = {"Bullet_01.png", "Bullet_02.png", "Bullet_03.png", "Bullet08_01.png",
                               "Bullet11_01.png", "Bullet13_01.png", "Bullet_10.png", "Bullet05_01.png"};

struct Battle {
    std::string dir;
    std::weak_ptr<CGameLayer> layer;
};

Battle openBusyBattle() {
    Battle b;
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

    unsigned seed = 7;
    auto next = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 10000) / 10000.f * range;
    };
    for (int i = 0; i < kEnemies; ++i) {
        auto enemy = std::make_shared<BenchEnemy>();
        enemy->setDisplayFrameByName(i % 2 ? "NPC_Plane01_0003.png" : "NPC_Plane02_0003.png");
        if (enemy->contentSize().width == 0.f) enemy->setContentSize({84.f, 67.f});
        enemy->setPosition(next(480.f), 400.f + next(400.f));
        layer->addChild(enemy, ZOrder::Enemy, Tag::Enemy);
    }
    for (int i = 0; i < kBullets; ++i) {
        auto bullet = std::make_shared<BenchBullet>();
        bullet->setDisplayFrameByName(kBulletFrames[i % 8]);
        bullet->setPosition(next(480.f), next(800.f));
        const bool mine = i % 3 != 0;
        layer->addChild(bullet, mine ? ZOrder::PlayerBullet : ZOrder::EnemyBullet,
                        mine ? Tag::PlayerBullet : Tag::EnemyBullet);
        bullet->scheduleUpdate();
    }
    return b;
}

void closeBattle(Battle& b) {
    skybolt::resetGame();
    std::error_code ec;
    std::filesystem::remove_all(b.dir, ec);
}

}  // namespace

// Every scheduled update and action of one frame: the battle loop, the plane,
// 300 bullets each walking the layer's children.
static void BM_BattleFrameLogic(benchmark::State& state) {
    Battle b = openBusyBattle();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::allocations();
        engine::Director::shared().drawFrame(kFrame);
        allocations += bench::allocations() - before;
    }
    state.counters["children"] = double(b.layer.lock()->childrenCount());
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    closeBattle(b);
}
BENCHMARK(BM_BattleFrameLogic)->Unit(benchmark::kMillisecond);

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
// `skybolt --headless --battle 1` with `invincible on`, `frames 9000`, `quit`.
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
    // The whole run, start-up (decoding every sheet) included, and the battle's frames alone.
    state.counters["x_realtime"] = kFrames * double(kFrame) * double(state.iterations()) / seconds;
    state.counters["x_realtime_battle"] =
        (kFrames - kStartFrames) * double(kFrame) * double(state.iterations()) / battleSeconds;
}
BENCHMARK(BM_HeadlessLevelOne)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
