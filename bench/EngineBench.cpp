// Engine frame costs: stepping a busy scene, walking children, drawing.

#include <benchmark/benchmark.h>

#include "bench/support/Allocations.h"
#include "engine/actions/Actions.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Canvas.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/runtime/Director.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;

SpriteFramePtr benchFrame() {
    // The static texture is built on the first call and shared by later ones, so a repeated scene
    // setup makes a new frame but no new pixels.
    static auto texture = std::make_shared<Texture>("bench.png", 32, 32, std::vector<uint32_t>(32 * 32));
    auto f = std::make_shared<SpriteFrame>();
    f->name = "bench";
    f->texture = texture;
    f->width = f->height = 32;
    return f;
}

// A running scene with `count` sprites on one layer, each moving back and forth forever.
NodePtr busyScene(int count) {
    Director& d = Director::shared();
    // Clears whatever an earlier benchmark left in the shared director before this scene is built.
    d.reset();
    auto scene = Scene::create();
    auto layer = Node::create();
    scene->addChild(layer);
    auto frame = benchFrame();
    for (int i = 0; i < count; ++i) {
        auto s = Sprite::createWithFrame(frame);
        s->setPosition(float(i % 480), float(i % 800));
        // Tags cycle through 10000, 10001 and 10002, so with 1,000 sprites 333 carry 10001, the
        // tag the child walk looks for.
        s->setTag(10000 + i % 3);
        // Durations run from 0.5 s (i % 7 == 0) to 1.1 s (i % 7 == 6), so the sprites don't all
        // turn round on the same frame.
        auto there = MoveBy::create(0.5f + float(i % 7) * 0.1f, {20.f, -30.f});
        // reverse() is declared to return a plain Action, so the cast restores the finite type
        // that the sequence is built from.
        auto back = std::static_pointer_cast<FiniteTimeAction>(there->reverse());
        s->runAction(RepeatForever::create(Sequence::create(there, back)));
        layer->addChild(s, i % 5);
    }
    // The director has to keep the scene alive from here: the local pointer ends with this
    // function, and most callers drop the returned layer.
    d.runWithScene(std::static_pointer_cast<Scene>(scene));
    return layer;
}

class CountingCanvas : public Canvas {
public:
    long triangles = 0;
    // Vertices come three to a triangle, so a call with 6 adds 2. Nothing is rasterised, which
    // leaves the cost of walking the scene and issuing draws.
    void drawTriangles(const Texture*, const Vertex*, int count, Color4B) override { triangles += count / 3; }
    void fillRect(const Rect&, Color4B) override {}
    void setClip(const Rect&) override {}
    void beginGroup() override {}
    void endGroup(const Vertex*, int) override {}
};
}  // namespace

static void BM_FrameThousandSpritesWithActions(benchmark::State& state) {
    busyScene(1000);
    for (int i = 0; i < 3; ++i) Director::shared().drawFrame(kFrame);  // warm
    // The count covers the whole process, so it is read after the set-up and warm frames to keep
    // their allocations out of the average.
    long before = bench::allocations();
    for (auto _ : state) Director::shared().drawFrame(kFrame);
    // An average over the timed iterations: 500 allocations in 250 frames would report 2.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::allocations() - before) / double(state.iterations()));
    Director::shared().reset();
}
BENCHMARK(BM_FrameThousandSpritesWithActions)->Unit(benchmark::kMicrosecond);

// The same without the director's other work (texture completions): updates and actions only.
static void BM_StepThousandSpriteActions(benchmark::State& state) {
    busyScene(1000);
    Director& d = Director::shared();
    long before = bench::allocations();
    for (auto _ : state) {
        d.scheduler().update(kFrame);
        d.actionManager().update(kFrame);
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::allocations() - before) / double(state.iterations()));
    d.reset();
}
BENCHMARK(BM_StepThousandSpriteActions)->Unit(benchmark::kMicrosecond);

static void BM_WalkThousandChildren(benchmark::State& state) {
    NodePtr layer = busyScene(1000);
    long before = bench::allocations();
    long hits = 0;
    for (auto _ : state) {
        layer->forEachChild([&](Node& c) {
            if (c.tag() == 10001) ++hits;
        });
    }
    // Keeps the count observable, so the compiler can't drop the walk as dead work.
    benchmark::DoNotOptimize(hits);
    state.counters["allocs_per_walk"] =
        benchmark::Counter(double(bench::allocations() - before) / double(state.iterations()));
    Director::shared().reset();
}
BENCHMARK(BM_WalkThousandChildren)->Unit(benchmark::kMicrosecond);

static void BM_DrawThousandSprites(benchmark::State& state) {
    busyScene(1000);
    // One canvas serves the whole run, so its triangle total adds up over the iterations.
    CountingCanvas canvas;
    long before = bench::allocations();
    for (auto _ : state) Director::shared().drawScene(canvas);
    benchmark::DoNotOptimize(canvas.triangles);
    state.counters["allocs_per_draw"] =
        benchmark::Counter(double(bench::allocations() - before) / double(state.iterations()));
    Director::shared().reset();
}
BENCHMARK(BM_DrawThousandSprites)->Unit(benchmark::kMicrosecond);

// The same scene rasterised into the 480 x 800 software surface that screenshots use.
static void BM_DrawThousandSpritesSoftware(benchmark::State& state) {
    busyScene(1000);
    SoftwareCanvas canvas;
    if (!canvas.valid()) {
        state.SkipWithError("no software canvas");
        return;
    }
    for (auto _ : state) {
        // Clearing is inside the timed loop, so the reported time includes it.
        canvas.clear();
        Director::shared().drawScene(canvas);
    }
    Director::shared().reset();
}
BENCHMARK(BM_DrawThousandSpritesSoftware)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
