// The engine's rasteriser and the window's fast routes (copies, quarter
// turns, no blending for opaque pictures, batching, culling; here on SDL's
// software renderer) give the picture of the plain route, every sprite as
// blended triangles through SDL's software renderer: every pixel matches the
// plain picture within a small colour step at the same spot or one pixel
// beside it (copies and triangles may round a fractional edge to
// neighbouring pixels). The rasteriser samples turned and scaled pictures
// smoothly where SDL samples the nearest texel, so its pixels need only lie
// between the colours of the plain picture's pixels around them (and the
// other way round): a smoothed edge passes, a sprite missing or moved by two
// pixels does not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/assets/TextureCache.h"
#include "engine/core/Sprite.h"
#include "engine/render/RasterWide.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "tests/engine/support/BattleFrame.h"
#include "tests/engine/support/Png.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

constexpr int kColourStep = 48;
// The renderer places a mirrored or quarter-turned copy by its own rounding:
// one edge line of such a sprite may differ from the triangles' (1 in 5,000 pixels).
constexpr double kStrayShare = 0.0002;

int channelGap(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

enum class Match { nearby, between };

// Whether `g` lies within kColourStep of the colours of `want`'s pixels within
// one pixel of (x, y) in each channel.
bool between(Color4B g, const SoftwareCanvas& want, int x, int y) {
    int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (x + dx < 0 || y + dy < 0 || x + dx >= want.width() || y + dy >= want.height()) continue;
            const Color4B w = want.pixel(x + dx, y + dy);
            const int c[4] = {w.r, w.g, w.b, w.a};
            for (int i = 0; i < 4; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
        }
    const int c[4] = {g.r, g.g, g.b, g.a};
    for (int i = 0; i < 4; ++i)
        if (c[i] < lo[i] - kColourStep || c[i] > hi[i] + kColourStep) return false;
    return true;
}

// Pixels of `got` with no pixel of `want` within one pixel and kColourStep
// (nearby), or outside the colours around them (between).
long strays(const SoftwareCanvas& got, const SoftwareCanvas& want, Match match = Match::nearby) {
    long count = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const Color4B g = got.pixel(x, y);
            bool matched = match == Match::between && between(g, want, x, y);
            for (int dy = -1; dy <= 1 && !matched && match == Match::nearby; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < got.width() && y + dy < got.height())
                        matched = channelGap(g, want.pixel(x + dx, y + dy)) <= kColourStep;
            if (!matched) ++count;
        }
    return count;
}

// The picture of `route` against SDL's plain triangles.
void expectSamePicture(SoftwareCanvas::Route route, const std::function<void(Canvas&)>& draw) {
    SoftwareCanvas plain(480, 800, SoftwareCanvas::Route::sdlPlain), got(480, 800, route);
    for (SoftwareCanvas* c : {&plain, &got}) {
        c->clear({20, 40, 60, 255});
        draw(*c);
    }
    const long allowed = long(kStrayShare * 480 * 800);
    const Match match = route == SoftwareCanvas::Route::raster ? Match::between : Match::nearby;
    EXPECT_LE(strays(got, plain, match), allowed);
    EXPECT_LE(strays(plain, got, match), allowed);
}

void expectSamePictureOnEveryRoute(const std::function<void(Canvas&)>& draw) {
    for (SoftwareCanvas::Route route : {SoftwareCanvas::Route::raster, SoftwareCanvas::Route::sdl}) {
        SCOPED_TRACE(route == SoftwareCanvas::Route::raster ? "raster" : "window routes");
        expectSamePicture(route, draw);
    }
}

// A sprite of a whole 16 x 8 texture: opaque left half, see-through right half.
TexturePtr halfOpaque() {
    std::vector<uint32_t> px(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) px[size_t(y * 16 + x)] = x < 8 ? rgba(200, uint8_t(x * 20), 40) : rgba(0, 90, 250, 100);
    return std::make_shared<Texture>("half.png", 16, 8, std::move(px));
}

}  // namespace

TEST(DrawRoutes, BattleFrameLooksAsOnThePlainRoute) {
    std::error_code ec;
    if (!std::filesystem::is_directory(SKYBOLT_BUILD_RESOURCES, ec)) GTEST_SKIP() << "resources not built";
    NodePtr root = battleframe::build(SKYBOLT_BUILD_RESOURCES);
    ASSERT_TRUE(root);
    expectSamePictureOnEveryRoute([&](Canvas& c) { root->visit(c, Affine::identity()); });
    TextureCache::shared().removeAll();
}

TEST(DrawRoutes, TurnedFlippedScaledAndFadedSpritesLookTheSame) {
    TexturePtr t = halfOpaque();
    auto root = Node::create();
    struct Case { float rotation, scaleX, scaleY; uint8_t opacity; bool flipX; };
    const Case cases[] = {{0, 1, 1, 255, false},    {90, 3, 3, 255, false},   {180, 2, 5, 255, true},
                          {270, 4, 2, 120, false},  {0, -3, 3, 255, false},   {33, 4, 4, 255, false},
                          {0, 2.5f, 1.5f, 170, true}, {-90, 3, 3, 60, true}};
    int i = 0;
    for (const Case& c : cases) {
        auto s = Sprite::createWithTexture(t);
        s->setPosition(60.f + float(i % 4) * 110.f + 0.3f, 150.f + float(i / 4) * 300.f + 0.6f);
        s->setRotation(c.rotation);
        s->setScale(c.scaleX, c.scaleY);
        s->setOpacity(c.opacity);
        s->setFlipX(c.flipX);
        root->addChild(s);
        ++i;
    }
    expectSamePictureOnEveryRoute([&](Canvas& c) { root->visit(c, Affine::identity()); });
}

TEST(DrawRoutes, NothingWhollyOffScreenIsDrawnDecodedOrUploaded) {
    TempDir dir;
    std::vector<uint32_t> px(16 * 8, rgba(0, 90, 250, 100));
    ASSERT_TRUE(writePng(dir.file("p.png"), 16, 8, px));
    for (SoftwareCanvas::Route route : {SoftwareCanvas::Route::raster, SoftwareCanvas::Route::sdl}) {
        auto t = std::make_shared<Texture>("p.png", dir.file("p.png"), 16, 8);  // header only
        SoftwareCanvas canvas(480, 800, route);
        auto s = Sprite::createWithTexture(t);
        for (Vec2 p : {Vec2{-20, 400}, Vec2{500, 400}, Vec2{240, -10}, Vec2{240, 810}}) {
            s->setPosition(p);
            s->visit(canvas, Affine::identity());
            EXPECT_FALSE(t->hasPixels()) << p.x << "," << p.y;
            EXPECT_EQ(t->gpuHandle, nullptr) << p.x << "," << p.y;
        }
        s->setPosition(-7.f, 400.f);  // one pixel column still on the screen
        s->visit(canvas, Affine::identity());
        EXPECT_TRUE(t->hasPixels());
        EXPECT_GT(canvas.pixel(0, 400).b, 0);
    }
}

TEST(DrawRoutes, WindowDropsPixelsOnceUploadedAndReadsThemAgainAfterALostDevice) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TempDir dir;
    ASSERT_TRUE(writePng(dir.file("p.png"), 2, 2, std::vector<uint32_t>(4, rgba(9, 8, 7))));
    TextureCache& cache = TextureCache::shared();
    cache.removeAll();
    cache.setResourceRoot(dir.path());
    // SDL's software renderer stands in for a GPU here.
    auto r = Renderer::createWindowed("test", 240, 400, false, Renderer::Drawing::Accelerated);
    if (!r) GTEST_SKIP() << "no video driver";
    ASSERT_FALSE(r->drawsWithRasteriser());
    TexturePtr t = cache.addImage("p.png");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->hasPixels());  // only the header so far
    auto s = Sprite::createWithTexture(t);
    s->setPosition(240, 400);
    for (int frame = 0; frame < 2; ++frame) {
        s->visit(r->beginFrame(), Affine::identity());
        r->endFrame();
        EXPECT_NE(t->gpuHandle, nullptr);
        EXPECT_FALSE(t->hasPixels()) << "kept after the upload";
        r->onSurfaceRecreated();  // the GPU copy is gone; the next frame reads the file
        EXPECT_EQ(t->gpuHandle, nullptr);
    }
    // A picture made in memory cannot be read again: it keeps its pixels.
    TexturePtr made = halfOpaque();
    s->setDisplayFrame(nullptr);
    auto m = Sprite::createWithTexture(made);
    m->setPosition(240, 400);
    m->visit(r->beginFrame(), Affine::identity());
    r->endFrame();
    EXPECT_TRUE(made->hasPixels());
    r.reset();
    cache.removeAll();
}

// The rasteriser's eight-pixel kernels give exactly the pixels of its four-pixel ones.
TEST(DrawRoutes, EveryRasterKernelGivesTheSamePixels) {
    using raster::Kernels;
    const Kernels start = raster::kernels();
    if (raster::useKernels(Kernels::avx2) != Kernels::avx2) GTEST_SKIP() << "no AVX2 on this CPU";
    std::vector<uint32_t> noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint32_t(i * 2654435761u) ^ uint32_t(i << 7);
    auto t = std::make_shared<Texture>("noise.png", 64, 64, std::move(noise));
    auto root = Node::create();
    struct Case { float rotation, scale; uint8_t opacity; Color3B tint; };
    const Case cases[] = {{0, 3, 255, {255, 255, 255}}, {90, 2.5f, 255, {255, 255, 255}}, {0, 4, 140, {255, 255, 255}},
                          {33, 3, 255, {200, 90, 30}},  {-90, 2, 77, {10, 250, 128}},     {180, 1, 255, {255, 255, 255}},
                          {0, 1, 255, {255, 255, 255}}, {0, 1, 200, {255, 255, 255}},       {0, 1, 255, {90, 180, 255}}};
    int i = 0;
    for (const Case& c : cases) {
        auto s = Sprite::createWithTexture(t);
        s->setPosition(90.f + float(i % 3) * 150.f + 0.4f, 130.f + float(i / 3) * 270.f + 0.7f);
        s->setRotation(c.rotation);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        root->addChild(s);
        ++i;
    }
    std::error_code ec;
    NodePtr battle = std::filesystem::is_directory(SKYBOLT_BUILD_RESOURCES, ec) ? battleframe::build(SKYBOLT_BUILD_RESOURCES)
                                                                               : nullptr;
    // Sampled afresh, and prepared over frames (turned and scaled pictures then
    // added onto the frame with their colour and opacity).
    for (const bool preparing : {false, true}) {
        SoftwareCanvas wide(480, 800), narrow(480, 800);
        for (auto [canvas, kernels] : {std::pair{&wide, Kernels::avx2}, std::pair{&narrow, Kernels::sse2}}) {
            raster::useKernels(kernels);
            canvas->setPreparing(preparing);
            for (int frame = 0; frame < (preparing ? 40 : 1); ++frame) {
                canvas->clear({20, 40, 60, 255});
                if (battle) battle->visit(*canvas, Affine::identity());
                root->visit(*canvas, Affine::identity());
                canvas->beginGroup();  // premultiplied: the group's picture added onto the frame
                root->visit(*canvas, Affine::identity());
                Vertex v[6] = {{{0, 0}, 0, 1}, {{480, 0}, 1, 1}, {{480, 800}, 1, 0},
                               {{0, 0}, 0, 1}, {{480, 800}, 1, 0}, {{0, 800}, 0, 0}};
                canvas->endGroup(v, 6);
            }
        }
        raster::useKernels(start);
        long differing = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 480; ++x) differing += channelGap(wide.pixel(x, y), narrow.pixel(x, y)) != 0;
        EXPECT_EQ(differing, 0) << (preparing ? "prepared" : "sampled afresh");
    }
    TextureCache::shared().removeAll();
}
