// Recorded moments of real play, through the library's entry points as the
// headless binary runs them (a seeded battle, the plane invincible and flown
// by the autopilot, pictures decoded when first drawn): boss seven's fight
// with its drones, the super bomb's salvo over that fight, and the endless
// level's late waves. Every enemy moves, fires and dies as in play. Each frame
// is stepped and then drawn by the rasteriser, and both are timed one by one.
// With --benchmark_repetitions=N the floor_ counters take each frame's lowest
// drawing time over the runs so far (the same frames each run).
// prepared_evictions counts the rasteriser's prepared pictures dropped for
// room while timing: shapes that keep changing churn them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Allocations.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/runtime/Director.h"
#include "engine/services/Store.h"
#include "game/app/GameReset.h"
#include "game/app/HostPaths.h"
#include "game/app/NativeEntry.h"
#include "game/battle/CGameLayer.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/state/GameClock.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr long kSeed = 1234;
constexpr int kWarmDrawEvery = 10;  // the approach draws now and then, so pictures are decoded before the timing

class Play {
public:
    explicit Play(int level) {
        skybolt::resetGame();
        std::string pattern = (std::filesystem::temp_directory_path() / "skybolt-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Store::shared().open(dir_);
        skybolt::useResources(SKYBOLT_BUILD_RESOURCES);
        skybolt::setFixedTimeMillis(kSeed);
        headless_ = engine::Renderer::createHeadless();
        skybolt::nativeSetFrameTime(kFrame);
        skybolt::nativeStartBattle(level, 0);
        skybolt::nativeSetInvincible(true);
        skybolt::nativeSetAutopilot(true);
        skybolt::nativeInit(480, 800);
        canvas_.setPreparing(true);  // drawn frame after frame, as in a window
    }
    ~Play() {
        skybolt::resetGame();
        headless_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    CGameLayer* layer() const {
        auto scene = engine::Director::shared().runningScene();
        if (!scene) return nullptr;
        for (const engine::NodePtr& child : scene->children())
            if (auto* l = dynamic_cast<CGameLayer*>(child.get())) return l;
        return nullptr;
    }
    int tagged(int tag) const {
        CGameLayer* l = layer();
        return l ? countTagged(*l, tag) : 0;
    }
    // Steps until `reached` holds (false after `limit` frames).
    bool stepUntil(const std::function<bool()>& reached, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (reached()) return true;
            skybolt::nativeStep();
            if (f % kWarmDrawEvery == 0) draw();
        }
        return reached();
    }
    void draw() {
        canvas_.clear();
        skybolt::nativeDraw(canvas_);
        benchmark::DoNotOptimize(canvas_.pixel(0, 0));
    }
    long preparedEvictions() const { return canvas_.preparedEvictions(); }

private:
    std::string dir_;
    std::unique_ptr<engine::Renderer> headless_;
    engine::SoftwareCanvas canvas_{480, 800};
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}
double mean(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return v.empty() ? 0.0 : s / double(v.size());
}

// Each frame's lowest drawing time over the repetitions so far, per case:
// a replay draws the same frames, so the floor is what the drawing costs
// without the other work on the machine.
std::vector<double>& drawFloor(const std::string& name, size_t frames) {
    static std::map<std::string, std::vector<double>> floors;
    std::vector<double>& floor = floors[name];
    if (floor.size() != frames) floor.assign(frames, std::numeric_limits<double>::infinity());
    return floor;
}

// Times one frame of `play` per iteration, stepped (logic) and then drawn.
void timeFrames(benchmark::State& state, Play& play, const std::string& name) {
    std::vector<double> logic, draw;
    long allocations = 0;
    int mostChildren = 0, mostBullets = 0, mostEnemies = 0;
    const int bombsBefore = play.layer() ? play.layer()->superBombsFired() : 0;
    const long evictionsBefore = play.preparedEvictions();
    for (auto _ : state) {
        const long before = bench::allocations();
        const auto t0 = std::chrono::steady_clock::now();
        skybolt::nativeStep();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += bench::allocations() - before;
        play.draw();
        const auto t2 = std::chrono::steady_clock::now();
        logic.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        if (CGameLayer* l = play.layer()) mostChildren = std::max(mostChildren, int(l->childrenCount()));
        mostBullets = std::max(mostBullets, play.tagged(Tag::PlayerBullet) + play.tagged(Tag::EnemyBullet));
        mostEnemies = std::max(mostEnemies, play.tagged(Tag::Enemy) + play.tagged(Tag::Army) +
                                                play.tagged(Tag::Helicopter) + play.tagged(Tag::Drone));
    }
    state.counters["logic_mean_ms"] = mean(logic);
    state.counters["logic_max_ms"] = percentile(logic, 1.0);
    state.counters["draw_mean_ms"] = mean(draw);
    state.counters["draw_p99_ms"] = percentile(draw, 0.99);
    state.counters["draw_max_ms"] = percentile(draw, 1.0);
    std::vector<double>& floor = drawFloor(name, draw.size());
    for (size_t i = 0; i < draw.size(); ++i) floor[i] = std::min(floor[i], draw[i]);
    state.counters["floor_mean_ms"] = mean(floor);
    state.counters["floor_p99_ms"] = percentile(floor, 0.99);
    state.counters["floor_max_ms"] = percentile(floor, 1.0);
    state.counters["allocs_per_frame"] = logic.empty() ? 0.0 : double(allocations) / double(logic.size());
    state.counters["children_max"] = mostChildren;
    state.counters["bullets_max"] = mostBullets;
    state.counters["enemies_max"] = mostEnemies;
    state.counters["bombs"] = play.layer() ? play.layer()->superBombsFired() - bombsBefore : 0;
    state.counters["prepared_evictions"] = double(play.preparedEvictions() - evictionsBefore);
}

constexpr int kTimedFrames = 600;
constexpr int kLimit = 60 * 60 * 6;

bool bossSevenWithDrones(Play& play) {
    return play.stepUntil([&] { return play.tagged(Tag::Boss) > 0 && play.tagged(Tag::Drone) == 5; }, kLimit);
}

}  // namespace

// Boss seven's fight from the frame its five drones are up.
static void BM_PlayBossSeven(benchmark::State& state) {
    Play play(7);
    if (!bossSevenWithDrones(play)) return state.SkipWithError("the drones never came");
    timeFrames(state, play, "boss seven");
}
BENCHMARK(BM_PlayBossSeven)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

// The super bomb's salvo fired over that fight: its ten bombs and their blasts.
static void BM_PlaySuperBombOverBossSeven(benchmark::State& state) {
    Play play(7);
    if (!bossSevenWithDrones(play)) return state.SkipWithError("the drones never came");
    skybolt::nativeSetBombGauge(100.f);
    skybolt::nativeStep();  // the HUD shows the bomb button ready
    skybolt::nativeHostAction(skybolt::HOST_FIRE_SUPER_BOMB);
    timeFrames(state, play, "super bomb");
}
BENCHMARK(BM_PlaySuperBombOverBossSeven)->Iterations(180)->Unit(benchmark::kMillisecond);

// The endless level's late waves, from 100 s of play on.
static void BM_PlayEndlessLateWaves(benchmark::State& state) {
    Play play(8);
    int frames = 0;
    play.stepUntil([&] { return ++frames > 480 + 6000; }, kLimit);
    timeFrames(state, play, "endless");
}
BENCHMARK(BM_PlayEndlessLateWaves)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
