// Drawing costs on the software canvas that screenshots use: a battle-like
// frame from the real sheets (also shaken, and through SDL's software
// renderer, the way the window draws, for comparison), and single large
// pictures opaque and translucent.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Grid.h"
#include "engine/core/Sprite.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Raster.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/RasterSmooth.h"
#include "engine/render/RasterWide.h"
#include "engine/render/SoftwareCanvas.h"
#include "tests/engine/support/BattleFrame.h"

using namespace engine;

namespace {

void drawLoop(benchmark::State& state, const NodePtr& root,
              SoftwareCanvas::Route route = SoftwareCanvas::Route::raster) {
    SoftwareCanvas canvas(480, 800, route);
    canvas.setPreparing(true);  // drawn frame after frame, as in a window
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

// The battle frame shaken, as the super bomb shakes the battle: drawn into a
// group's picture and then through a 2 x 2 mesh of jittered vertices.
static void BM_DrawShakenBattleFrame(benchmark::State& state) {
    useKernels(state);
    NodePtr root = battleframe::build(SKYBOLT_BUILD_RESOURCES);
    if (root) {
        root->setContentSize({480.f, 800.f});
        auto grid = std::make_shared<Grid>(2, 2);
        grid->jitter(2);
        root->setGrid(grid);
    }
    drawLoop(state, root);
}
BENCHMARK(BM_DrawShakenBattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// A screenshot of the battle frame as a run takes one: a fresh canvas, drawn,
// encoded and written; "bytes" is the file's size.
static void BM_ScreenshotBattleFrame(benchmark::State& state) {
    NodePtr root = battleframe::build(SKYBOLT_BUILD_RESOURCES);
    if (!root || !SoftwareCanvas().valid()) {
        state.SkipWithError("no built resources or no software canvas");
        return;
    }
    const std::string path = (std::filesystem::temp_directory_path() / "skybolt-bench-shot.png").string();
    for (auto _ : state) {
        SoftwareCanvas canvas;
        root->visit(canvas, Affine::identity());
        if (!canvas.savePng(path)) state.SkipWithError("cannot save");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotBattleFrame)->Unit(benchmark::kMillisecond);

// Only the encoding of that screenshot, in memory.
static void BM_ScreenshotEncode(benchmark::State& state) {
    NodePtr root = battleframe::build(SKYBOLT_BUILD_RESOURCES);
    if (!root) {
        state.SkipWithError("no built resources");
        return;
    }
    RasterCanvas canvas(480, 800);
    canvas.setPreparing(false);
    root->visit(canvas, Affine::identity());
    const auto* pixels = reinterpret_cast<const uint8_t*>(canvas.pixels());
    std::string error;
    size_t bytes = 0;
    for (auto _ : state) bytes = encodePng(pixels, 480, 800, 480 * 4, error).size();
    if (bytes == 0) state.SkipWithError(error.c_str());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ScreenshotEncode)->Unit(benchmark::kMillisecond);

// Smooth (bilinear) sampling itself, as a turned or scaled picture's first
// frame in a shape pays it: a 128 x 128 region drawn 2.5 times its size,
// upright (argument 0) or turned by 33 degrees (1).
static void BM_DrawSmoothSampling(benchmark::State& state) {
    constexpr int kSide = 128 + 2;  // a border of one transparent texel
    std::vector<uint32_t> region(size_t(kSide) * kSide, 0u);
    for (int y = 1; y < kSide - 1; ++y)
        for (int x = 1; x < kSide - 1; ++x) region[size_t(y * kSide + x)] = uint32_t(x * 2) | uint32_t(y) << 8 | 0xc0000000u;
    std::vector<uint32_t> screen(480 * 800, 0xff204060u);
    const raster::Target target{screen.data(), 480, 800};
    raster::Picture picture;
    picture.pixels = region.data();
    picture.width = picture.height = kSide;
    picture.smooth = true;
    const float angle = state.range(0) ? 0.576f : 0.f, side = 320.f;
    const float c = std::cos(angle) * side, s = std::sin(angle) * side;
    const raster::Point corners[4] = {{60.f, 200.f, 1.f, 1.f},
                                      {60.f + c, 200.f + s, 129.f, 1.f},
                                      {60.f + c - s, 200.f + s + c, 129.f, 129.f},
                                      {60.f - s, 200.f + c, 1.f, 129.f}};
    for (auto _ : state) {
        raster::fillPolygon(target, {0, 0, 480, 800}, corners, 4, picture, Color4B{255, 255, 255, 255});
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side * side));
}
BENCHMARK(BM_DrawSmoothSampling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Nearest sampling of a large picture growing from frame to frame (a bomb's
// halo before its shape is prepared): a 128 x 128 translucent picture drawn
// 2.5 times its size, upright.
static void BM_DrawScaledNearest(benchmark::State& state) {
    constexpr int kSide = 128;
    std::vector<uint32_t> texels(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) texels[size_t(y * kSide + x)] = uint32_t(x * 2) | uint32_t(y) << 8 | uint32_t(x + y) << 24;
    std::vector<uint32_t> screen(480 * 800, 0xff204060u);
    const raster::Target target{screen.data(), 480, 800};
    raster::Picture picture;
    picture.pixels = texels.data();
    picture.width = picture.height = kSide;
    picture.texels = {0, 0, kSide, kSide};
    const float side = 320.f;
    const raster::Point corners[4] = {{60.f, 200.f, 0.f, 0.f},
                                      {60.f + side, 200.f, 128.f, 0.f},
                                      {60.f + side, 200.f + side, 128.f, 128.f},
                                      {60.f, 200.f + side, 0.f, 128.f}};
    for (auto _ : state) {
        raster::fillPolygon(target, {0, 0, 480, 800}, corners, 4, picture, Color4B{255, 255, 255, 255});
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side * side));
}
BENCHMARK(BM_DrawScaledNearest)->Unit(benchmark::kMicrosecond);

// Smooth sampling by route, as small pictures that turn or grow every frame
// pay it (sampled afresh, not prepared): 60 sprites of 24 x 24 texels with a
// round transparent rim, each turned to its own angle at 1.4 times its size
// (first argument 0), or upright at 1.4 to 3.2 times (1). The second argument
// is the route: 0 plain, 1 four pixels at a time (SSE2), 2 eight (AVX2, where
// present).
static void BM_DrawSmoothRoutes(benchmark::State& state) {
    const raster::Kernels start = raster::kernels();
    const auto wanted = state.range(1) == 2 ? raster::Kernels::avx2 : raster::Kernels::sse2;
    if (raster::useKernels(wanted) != wanted) return state.SkipWithError("no AVX2 on this CPU");
    raster::smooth::usePlainRoute(state.range(1) == 0);
    std::vector<uint32_t> texels(24 * 24, 0u);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const float dx = float(x) - 11.5f, dy = float(y) - 11.5f;
            if (dx * dx + dy * dy < 130.f)
                texels[size_t(y * 24 + x)] = uint32_t(x * 10) | uint32_t(y * 10) << 8 | 64u << 16 | 224u << 24;
        }
    auto texture = std::make_shared<Texture>("round.png", 24, 24, std::move(texels));
    auto root = Node::create();
    const bool turned = state.range(0) == 0;
    for (int k = 0; k < 60; ++k) {
        auto s = Sprite::createWithTexture(texture);
        s->setPosition(40.f + float(k % 6) * 75.f, 40.f + float(k / 6) * 75.f);
        s->setRotation(turned ? 6.f * float(k) + 3.f : 0.f);
        s->setScale(turned ? 1.4f : 1.4f + 0.03f * float(k));
        root->addChild(s);
    }
    SoftwareCanvas canvas(480, 800);
    canvas.setPreparing(false);
    for (auto _ : state) {
        canvas.clear();
        root->visit(canvas, Affine::identity());
        benchmark::DoNotOptimize(canvas.pixel(0, 0));
    }
    raster::smooth::usePlainRoute(false);
    raster::useKernels(start);
}
BENCHMARK(BM_DrawSmoothRoutes)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
