#include "engine/render/SoftwareCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/TextureCache.h"
#include "engine/assets/TextureFile.h"
#include "engine/render/Renderer.h"
#include "tests/engine/support/Png.h"
#include "tests/engine/support/TempDir.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// Colour equality within a rounding step of the blender.
testing::AssertionResult near(Color4B got, Color4B want, int slack = 2) {
    auto off = [&](int a, int b) { return std::abs(a - b) > slack; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                           << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                           << int(want.b) << "," << int(want.a) << ")";
    return testing::AssertionSuccess();
}

// Two triangles covering `r` with the whole texture.
void quad(Canvas& c, const Texture* t, const Rect& r, Color4B color) {
    Vec2 a{r.minX(), r.minY()}, b{r.maxX(), r.minY()}, cc{r.maxX(), r.maxY()}, d{r.minX(), r.maxY()};
    Vertex v[6] = {{a, 0, 1}, {b, 1, 1}, {cc, 1, 0}, {a, 0, 1}, {cc, 1, 0}, {d, 0, 0}};
    c.drawTriangles(t, v, 6, color);
}

// The engine's rasteriser and SDL's software renderer draw alike.
class SoftwareCanvasRoutes : public testing::TestWithParam<SoftwareCanvas::Route> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Routes, SoftwareCanvasRoutes,
                         testing::Values(SoftwareCanvas::Route::raster, SoftwareCanvas::Route::sdl),
                         [](const testing::TestParamInfo<SoftwareCanvas::Route>& info) {
                             return info.param == SoftwareCanvas::Route::raster ? "raster" : "sdl";
                         });

TEST_P(SoftwareCanvasRoutes, SolidQuadLandsWithYUp) {
    SoftwareCanvas c(480, 800, GetParam());
    ASSERT_TRUE(c.valid());
    c.fillRect(Rect(100, 100, 50, 50), kRed);  // logical rows 100..150 are picture rows 650..700
    EXPECT_TRUE(near(c.pixel(125, 675), kRed));
    EXPECT_TRUE(near(c.pixel(101, 651), kRed));
    EXPECT_TRUE(near(c.pixel(148, 698), kRed));
    EXPECT_TRUE(near(c.pixel(125, 125), kBlack));
    EXPECT_TRUE(near(c.pixel(125, 640), kBlack));
    EXPECT_TRUE(near(c.pixel(160, 675), kBlack));
}

TEST_P(SoftwareCanvasRoutes, TexturedQuadIsTintedAndBlended) {
    // Left half white, right half green at half alpha.
    std::vector<uint32_t> pixels(16 * 16);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 16 < 8 ? rgba(255, 255, 255) : rgba(0, 255, 0, 128);
    Texture t("t", 16, 16, pixels);
    SoftwareCanvas c(480, 800, GetParam());
    c.clear(kBlue);
    // Untinted and opaque: the picture as it is.
    quad(c, &t, Rect(0, 0, 200, 100), Color4B{255, 255, 255, 255});
    EXPECT_TRUE(near(c.pixel(50, 750), Color4B{255, 255, 255, 255}));
    EXPECT_TRUE(near(c.pixel(150, 750), Color4B{0, 128, 127, 255}));  // half green over blue
    // Red tint at half opacity: white becomes red, half blended over blue.
    quad(c, &t, Rect(0, 200, 200, 100), Color4B{255, 0, 0, 128});
    EXPECT_TRUE(near(c.pixel(50, 550), Color4B{128, 0, 127, 255}));
    // Green tinted red is black, at a quarter alpha over blue.
    EXPECT_TRUE(near(c.pixel(150, 550), Color4B{0, 0, 191, 255}, 3));
}

TEST_P(SoftwareCanvasRoutes, ExactFitStretchesBothAxes) {
    SoftwareCanvas c(240, 200, GetParam());  // half as wide, a quarter as tall as the logical screen
    c.fillRect(Rect(0, 0, 240, 400), kRed);  // lower-left quarter of the screen
    EXPECT_TRUE(near(c.pixel(10, 190), kRed));
    EXPECT_TRUE(near(c.pixel(118, 101), kRed));
    EXPECT_TRUE(near(c.pixel(122, 190), kBlack));
    EXPECT_TRUE(near(c.pixel(10, 98), kBlack));
}

TEST_P(SoftwareCanvasRoutes, ClipRestrictsUntilLifted) {
    SoftwareCanvas c(480, 800, GetParam());
    c.setClip(Rect(0, 0, 240, 800));
    c.fillRect(Rect(0, 0, 480, 800), kRed);
    EXPECT_TRUE(near(c.pixel(100, 400), kRed));
    EXPECT_TRUE(near(c.pixel(300, 400), kBlack));
    c.setClip(Rect(10, 10, 0.2f, 0.2f));  // smaller than a pixel: hides everything
    c.fillRect(Rect(0, 0, 480, 800), kBlue);
    EXPECT_TRUE(near(c.pixel(300, 400), kBlack));
    c.setClip(Rect());
    c.fillRect(Rect(0, 0, 480, 800), kBlue);
    EXPECT_TRUE(near(c.pixel(300, 400), kBlue));
}

TEST_P(SoftwareCanvasRoutes, GroupIsDrawnThroughItsTriangles) {
    SoftwareCanvas c(480, 800, GetParam());
    c.beginGroup();
    c.fillRect(Rect(0, 0, 100, 800), kRed);
    c.beginGroup();  // no nesting: ignored
    EXPECT_TRUE(near(c.pixel(50, 400), kBlack)) << "group drawing must not reach the picture";
    // The whole screen picture, moved 100 points to the right.
    Vertex v[6] = {{{100, 0}, 0, 1}, {{580, 0}, 1, 1}, {{580, 800}, 1, 0},
                   {{100, 0}, 0, 1}, {{580, 800}, 1, 0}, {{100, 800}, 0, 0}};
    c.endGroup(v, 6);
    EXPECT_TRUE(near(c.pixel(50, 400), kBlack));
    EXPECT_TRUE(near(c.pixel(150, 400), kRed));
    EXPECT_TRUE(near(c.pixel(250, 400), kBlack));  // transparent parts of the group show what is under
    c.fillRect(Rect(200, 0, 10, 800), kBlue);  // drawing goes to the picture again
    EXPECT_TRUE(near(c.pixel(205, 400), kBlue));
}

// The saved file holds exactly the canvas's pixels, translucent ones included.
TEST_P(SoftwareCanvasRoutes, SavedPngHoldsEveryPixel) {
    SoftwareCanvas c(480, 800, GetParam());
    std::vector<uint32_t> noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint32_t(i * 2654435761u);
    auto t = std::make_shared<Texture>("noise", 64, 64, noise);
    quad(c, t.get(), Rect(13, 21, 300, 500), Color4B{});
    c.fillRect(Rect(200, 600, 200, 100), Color4B{10, 200, 30, 128});
    TempDir dir;
    ASSERT_TRUE(c.savePng(dir.file("shot.png")));
    std::optional<DecodedImage> shot = decodeImage(dir.file("shot.png"));
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 480);
    ASSERT_EQ(shot->height, 800);
    int differing = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 480; ++x) {
            const Color4B p = c.pixel(x, y);
            differing += shot->rgba[size_t(y) * 480 + size_t(x)] != rgba(p.r, p.g, p.b, p.a);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(c.savePng(dir.file("no/such/folder/shot.png")));
}

TEST(SoftwareCanvas, TextureOutlivesOrMovesBetweenCanvases) {
    auto t = std::make_shared<Texture>("t", 1, 1, std::vector<uint32_t>{rgba(0, 255, 0)});
    constexpr auto kSdl = SoftwareCanvas::Route::sdl;
    {
        SoftwareCanvas first(480, 800, kSdl);
        quad(first, t.get(), Rect(0, 0, 10, 10), Color4B{});
        EXPECT_NE(t->gpuHandle, nullptr);
    }
    SoftwareCanvas second(480, 800, kSdl);  // the first canvas's copy is stale: upload again
    quad(second, t.get(), Rect(0, 0, 10, 10), Color4B{});
    EXPECT_TRUE(near(second.pixel(5, 795), Color4B{0, 255, 0, 255}));
    SoftwareCanvas third(480, 800, kSdl);
    quad(third, t.get(), Rect(0, 0, 10, 10), Color4B{});
    EXPECT_TRUE(near(third.pixel(5, 795), Color4B{0, 255, 0, 255}));
    t.reset();  // released while its canvas lives, under the sanitizers
}

TEST(Renderer, ToLogicalMapsThePictureInsideItsBars) {
    auto r = Renderer::createHeadless();
    ASSERT_TRUE(r);
    r->setLetterbox(true);
    r->onSurfaceResized(960, 1000);  // 1.25x: a 600 x 1000 picture 180 pixels from the left
    EXPECT_EQ(r->viewport(), (PixelRect{180, 0, 600, 1000}));
    struct Case { int px, py; Vec2 logical; };
    const Case cases[] = {{180, 0, {0, 800}}, {780, 1000, {480, 0}}, {480, 500, {240, 400}}, {300, 250, {96, 600}}};
    for (const Case& c : cases) {
        Vec2 p = r->toLogical(c.px, c.py);
        EXPECT_FLOAT_EQ(p.x, c.logical.x) << c.px;
        EXPECT_FLOAT_EQ(p.y, c.logical.y) << c.py;
    }
    Canvas& frame = r->beginFrame();  // headless frames draw nothing
    frame.fillRect(Rect(0, 0, 480, 800), kRed);
    r->endFrame();
    EXPECT_EQ(r->windowId(), 0u);
}

TEST(Renderer, ScreenshotSavesTheDrawnFrame) {
    TempDir dir;
    ASSERT_TRUE(Renderer::screenshot(dir.file("shot.png"), [](Canvas& c) { c.fillRect(Rect(0, 0, 480, 400), kRed); }));
    std::optional<DecodedImage> shot = decodeImage(dir.file("shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 480);
    EXPECT_EQ(shot->height, 800);
    EXPECT_EQ(shot->rgba[size_t(700) * 480 + 10], rgba(255, 0, 0));
    EXPECT_EQ(shot->rgba[size_t(100) * 480 + 10], rgba(0, 0, 0));
    EXPECT_FALSE(Renderer::screenshot(dir.file("no/such/folder/shot.png"), nullptr));
}

TEST(Renderer, WindowedFramesDrawAndSurviveSurfaceRecreation) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // never a real window in tests; a driver given outside wins
    auto r = Renderer::createWindowed("test", 240, 400, false);
    if (!r) GTEST_SKIP() << "no video driver";
    EXPECT_NE(r->windowId(), 0u);
    EXPECT_FALSE(r->isHeadless());
    Texture t("t", 1, 1, {rgba(1, 2, 3)});
    for (int frame = 0; frame < 2; ++frame) {
        Canvas& c = r->beginFrame();
        quad(c, &t, Rect(0, 0, 100, 100), Color4B{});
        c.beginGroup();
        c.fillRect(Rect(0, 0, 480, 800), kRed);  // left open: the next frame starts clean
        r->endFrame();
        r->onSurfaceRecreated();
    }
    r->onSurfaceResized(480, 800);
    EXPECT_EQ(r->toLogical(480, 0), Vec2(480, 800));
    if (!r->drawsWithRasteriser()) return;
    // The frame reaches the window's surface in its own pixel format, a
    // picture's colours as well as a fill's.
    Texture picture("p", 1, 1, {rgba(200, 40, 5)});
    const auto draw = [&](Canvas& c) {
        c.fillRect(Rect(0, 0, 480, 400), Color4B{250, 120, 10, 255});
        quad(c, &picture, Rect(0, 400, 480, 400), Color4B{255, 255, 255, 255});
    };
    draw(r->beginFrame());
    r->endFrame();
    SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(r->windowId()));
    ASSERT_TRUE(s);
    const auto shown = [&](int y) {
        Uint8 red = 0, green = 0, blue = 0;
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + s->w / 2 * s->format->BytesPerPixel), s->format, &red, &green,
                   &blue);
        return Color4B{red, green, blue, 255};
    };
    EXPECT_TRUE(near(shown(s->h - 10), Color4B{250, 120, 10, 255}, 0));
    EXPECT_TRUE(near(shown(s->h / 4), Color4B{200, 40, 5, 255}));  // inside the enlarged picture, sampled smoothly
    // A screenshot taken meanwhile draws as the window does and is saved as RGBA.
    TempDir dir;
    ASSERT_TRUE(Renderer::screenshot(dir.file("shot.png"), draw));
    std::optional<DecodedImage> shot = decodeImage(dir.file("shot.png"));
    ASSERT_TRUE(shot);
    const auto saved = [&](size_t y) {
        const uint32_t p = shot->rgba[y * 480 + 240];
        return Color4B{uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
    };
    EXPECT_TRUE(near(saved(700), Color4B{250, 120, 10, 255}, 0));
    EXPECT_TRUE(near(saved(200), Color4B{200, 40, 5, 255}));
}
