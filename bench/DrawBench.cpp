// Drawing costs on the software canvas that screenshots use: a battle-like
// frame from the real sheets (also through SDL's software renderer, the way
// the window draws, for comparison), and single large pictures opaque and
// translucent.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Sprite.h"
#include "engine/render/RasterWide.h"
#include "engine/render/SoftwareCanvas.h"
#include "tests/engine/support/BattleFrame.h"

using namespace engine;

namespace {

void drawLoop(benchmark::State& state, const NodePtr& root,
              SoftwareCanvas::Route route = SoftwareCanvas::Route::raster) {
    SoftwareCanvas canvas(480, 800, route);
    if (!root || !canvas.valid()) {
        state.SkipWithError("no built resources or no software canvas");
        return;
    }
    for (auto _ : state) {
        canvas.clear();
        root->visit(canvas, Affine::identity());
        benchmark::DoNotOptimize(canvas.pixel(0, 0));  // flushes batched drawing
    }
}

NodePtr single(const char* frame, uint8_t opacity, float rotation) {
    if (!battleframe::loadSheets(SKYBOLT_BUILD_RESOURCES)) return nullptr;
    auto root = Node::create();
    auto s = battleframe::sprite(root, frame, 240.f, 400.f, 0);
    s->setOpacity(opacity);
    s->setRotation(rotation);
    return root;
}

}  // namespace

// The argument picks the rasteriser's kernels: 0 four pixels at a time (SSE2), 1 eight (AVX2, where present).
void useKernels(benchmark::State& state) {
    const auto wanted = state.range(0) ? raster::Kernels::avx2 : raster::Kernels::sse2;
    if (raster::useKernels(wanted) != wanted) state.SkipWithError("no AVX2 on this CPU");
}

static void BM_DrawBattleFrame(benchmark::State& state) {
    useKernels(state);
    drawLoop(state, battleframe::build(SKYBOLT_BUILD_RESOURCES));
}
BENCHMARK(BM_DrawBattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_DrawBattleFrameSdlRenderer(benchmark::State& state) {
    drawLoop(state, battleframe::build(SKYBOLT_BUILD_RESOURCES), SoftwareCanvas::Route::sdl);
}
BENCHMARK(BM_DrawBattleFrameSdlRenderer)->Unit(benchmark::kMillisecond);

static void BM_DrawMapOpaque(benchmark::State& state) { drawLoop(state, single("LevelMap01.png", 255, 0.f)); }
BENCHMARK(BM_DrawMapOpaque)->Unit(benchmark::kMillisecond);

static void BM_DrawMapTranslucent(benchmark::State& state) {
    useKernels(state);
    drawLoop(state, single("LevelMap01.png", 160, 0.f));
}
BENCHMARK(BM_DrawMapTranslucent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_DrawCloudTranslucent(benchmark::State& state) {
    useKernels(state);
    drawLoop(state, single("Cloud_02.png", 170, 0.f));
}
BENCHMARK(BM_DrawCloudTranslucent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_DrawCloudTurned(benchmark::State& state) { drawLoop(state, single("Cloud_02.png", 255, 90.f)); }
BENCHMARK(BM_DrawCloudTurned)->Unit(benchmark::kMillisecond);

// A screenshot of the battle frame: drawn, encoded and written.
static void BM_ScreenshotBattleFrame(benchmark::State& state) {
    NodePtr root = battleframe::build(SKYBOLT_BUILD_RESOURCES);
    SoftwareCanvas canvas(480, 800);
    if (!root || !canvas.valid()) {
        state.SkipWithError("no built resources or no software canvas");
        return;
    }
    const std::string path = (std::filesystem::temp_directory_path() / "skybolt-bench-shot.png").string();
    for (auto _ : state) {
        canvas.clear();
        root->visit(canvas, Affine::identity());
        if (!canvas.savePng(path)) state.SkipWithError("cannot save");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotBattleFrame)->Unit(benchmark::kMillisecond);
