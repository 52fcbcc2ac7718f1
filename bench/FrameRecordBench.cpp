// The window surface route's frame: a battle-like frame that moves every
// frame, drawn straight onto the rasteriser against recorded, compared with
// the frame before and then drawn; and a frame standing still, recorded and
// found unchanged.

#include <benchmark/benchmark.h>

#include <utility>

#include "engine/core/Node.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/RasterCanvas.h"
#include "tests/engine/support/BattleFrame.h"

using namespace engine;

namespace {

NodePtr battleRoot(benchmark::State& state) {
    NodePtr root = battleframe::build(SKYBOLT_BUILD_RESOURCES);
    if (!root) state.SkipWithError("no built resources");
    return root;
}

}  // namespace

// Frames of the battle moved by a point every other frame, each drawn by `draw`.
template <typename Draw>
void movingFrames(benchmark::State& state, Draw draw) {
    NodePtr root = battleRoot(state);
    if (!root) return;
    RasterCanvas canvas(480, 800);
    bool odd = false;
    for (auto _ : state) {
        root->setPosition(0.f, (odd = !odd) ? 1.f : 0.f);
        draw(*root, canvas);
        benchmark::DoNotOptimize(canvas.pixels());
    }
}

static void BM_WindowFrameDrawnStraight(benchmark::State& state) {
    movingFrames(state, [](Node& root, RasterCanvas& canvas) {
        canvas.clear({0, 0, 0, 255});
        root.visit(canvas, Affine::identity());
    });
}
BENCHMARK(BM_WindowFrameDrawnStraight)->Unit(benchmark::kMillisecond);

static void BM_WindowFrameRecordedThenDrawn(benchmark::State& state) {
    FrameRecord record, shown;
    movingFrames(state, [&](Node& root, RasterCanvas& canvas) {
        record.clear();
        root.visit(record, Affine::identity());
        if (record.looksLike(shown)) return;
        canvas.clear({0, 0, 0, 255});
        record.drawOnto(canvas);
        std::swap(record, shown);
    });
}
BENCHMARK(BM_WindowFrameRecordedThenDrawn)->Unit(benchmark::kMillisecond);

static void BM_WindowFrameStandingStill(benchmark::State& state) {
    NodePtr root = battleRoot(state);
    if (!root) return;
    RasterCanvas canvas(480, 800);
    FrameRecord record, shown;
    root->visit(shown, Affine::identity());
    shown.drawOnto(canvas);
    for (auto _ : state) {
        record.clear();
        root->visit(record, Affine::identity());
        benchmark::DoNotOptimize(record.looksLike(shown));
    }
}
BENCHMARK(BM_WindowFrameStandingStill)->Unit(benchmark::kMicrosecond);
