// The rasteriser's own promises: meshes cover each pixel once, a picture never
// shows texels outside the polygon's own, and the clip holds.

#include "engine/render/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/RasterSmooth.h"
#include "engine/render/RasterWide.h"
#include "tests/engine/support/Png.h"

using namespace engine;
using namespace engine::raster;

namespace {

constexpr uint32_t kBlack = 0xff000000u;

struct Surface {
    int width, height;
    std::vector<uint32_t> pixels;
    Surface(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), kBlack) {}
    Target target() { return {pixels.data(), width, height}; }
    Box all() const { return {0, 0, width, height}; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // A pattern of opaque colours, so every blend shows.
    Surface& patterned() {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 40503u) | 0xff000000u;
        return *this;
    }
};

// Texels of every colour and alpha.
std::vector<uint32_t> noise(int w, int h) {
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 2654435761u) ^ uint32_t(i << 9);
    return texels;
}

// `texels` made a valid premultiplied picture: no channel above its alpha.
std::vector<uint32_t> premultiplied(std::vector<uint32_t> texels) {
    for (uint32_t& t : texels) {
        const uint32_t a = t >> 24;
        t = std::min(t & 0xffu, a) | std::min((t >> 8) & 0xffu, a) << 8 | std::min((t >> 16) & 0xffu, a) << 16 | a << 24;
    }
    return texels;
}

// The polygon drawn onto two patterned surfaces of `w` x `h`, by the AVX2
// kernels and by the SSE2 ones (false where the CPU lacks AVX2).
bool drawnOnEveryKernel(Surface& wide, Surface& narrow, const Point* corners, const Picture& picture, Color4B colour) {
    const Kernels start = kernels();
    if (useKernels(Kernels::avx2) != Kernels::avx2) return false;
    for (auto [s, k] : {std::pair{&wide, Kernels::avx2}, std::pair{&narrow, Kernels::sse2}}) {
        useKernels(k);
        fillPolygon(s->patterned().target(), s->all(), corners, 4, picture, colour);
    }
    useKernels(start);
    return true;
}

}  // namespace

TEST(Raster, TrianglesSharingEdgesCoverEachPixelOnce) {
    // 6 x 6 cells over [10.5, 88.5]^2, each two triangles wound both ways;
    // a half-transparent colour shows a pixel drawn twice. On the even grid the
    // cells' edges and diagonals run through pixel centres; the other is jittered.
    constexpr int kCells = 6;
    for (const float jitter : {0.f, 4.3f}) {
        Surface s(100, 100);
        auto corner = [&](int i, int j) {
            const bool edgeX = i == 0 || i == kCells, edgeY = j == 0 || j == kCells;
            const float jx = edgeX ? 0.f : std::sin(float(i * 7 + j * 3)) * jitter;
            const float jy = edgeY ? 0.f : std::cos(float(i * 5 + j * 11)) * jitter;
            return Point{10.5f + float(i) * 13.f + jx, 10.5f + float(j) * 13.f + jy, 0.f, 0.f};
        };
        const Color4B colour{255, 0, 0, 128};
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                const Point a = corner(i, j), b = corner(i + 1, j), c = corner(i, j + 1), d = corner(i + 1, j + 1);
                const Point first[3] = {a, b, d}, second[3] = {a, c, d};  // opposite windings
                fillPolygon(s.target(), s.all(), first, 3, Picture{}, colour);
                fillPolygon(s.target(), s.all(), second, 3, Picture{}, colour);
            }
        const uint32_t once = s.at(50, 50);
        EXPECT_NE(once, kBlack);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool inner = x > 10 && x < 88 && y > 10 && y < 88;
                const uint32_t p = s.at(x, y);
                ASSERT_TRUE(p == once || (!inner && p == kBlack)) << x << "," << y << " jitter " << jitter;
            }
    }
}

TEST(Raster, ATurnedFrameShowsNoneOfItsNeighbours) {
    // A sheet of two 8 x 8 frames, red and green; the red one drawn turned,
    // stretched and faded, with texel positions reaching half a texel past it.
    std::vector<uint32_t> sheet(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) sheet[size_t(y * 16 + x)] = x < 8 ? rgba(255, 0, 0) : rgba(0, 255, 0);
    for (Color4B colour : {Color4B{255, 255, 255, 255}, Color4B{255, 255, 255, 140}, Color4B{200, 255, 255, 255}}) {
        Surface s(120, 120);
        const float c = std::cos(0.6f) * 30.f, n = std::sin(0.6f) * 30.f;
        const Point corners[4] = {{60.f, 20.f, -0.5f, -0.5f},
                                  {60.f + c, 20.f + n, 8.5f, -0.5f},
                                  {60.f + c - n, 20.f + n + c, 8.5f, 8.5f},
                                  {60.f - n, 20.f + c, -0.5f, 8.5f}};
        Picture picture{sheet.data(), 16, 8, Box{0, 0, 8, 8}, colour.a == 255, false};
        fillPolygon(s.target(), s.all(), corners, 4, picture, colour);
        int red = 0;
        for (uint32_t p : s.pixels) {
            ASSERT_EQ((p >> 8) & 0xffu, 0u) << "green shows";
            red += (p & 0xffu) > 0;
        }
        EXPECT_GT(red, 800);  // about 30 x 30 pixels
    }
}

TEST(Raster, NothingLandsOutsideTheClip) {
    Surface s(50, 50);
    const Point corners[4] = {{-30.f, -30.f, 0, 0}, {80.f, -30.f, 0, 0}, {80.f, 80.f, 0, 0}, {-30.f, 80.f, 0, 0}};
    fillPolygon(s.target(), Box{10, 20, 30, 25}, corners, 4, Picture{}, Color4B{0, 0, 255, 255});
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 20 && y < 25;
            ASSERT_EQ(s.at(x, y), inside ? rgba(0, 0, 255) : kBlack) << x << "," << y;
        }
}

TEST(Raster, DrawingOnlyTheRunsThatShowChangesNoPixel) {
    // A ring in a sheet beside an opaque frame: drawn whole and over its runs
    // alone, upright at several scales, mirrored, shrunk and reaching past its texels.
    constexpr int kW = 40, kH = 24;
    std::vector<uint32_t> sheet(size_t(kW) * kH, rgba(0, 255, 0));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 24; ++x) {
            const float dx = float(x) - 11.5f, dy = float(y) - 11.5f, d = std::sqrt(dx * dx + dy * dy);
            sheet[size_t(y * kW + x)] = d > 7.f && d < 11.f ? rgba(250, uint8_t(x * 9), uint8_t(y * 9), uint8_t(60 + x * 8))
                                                         : rgba(uint8_t(x), 0, 0, 0);
        }
    const Box ring{0, 0, 24, 24};
    std::vector<int> starts, edges;
    for (int y = 0; y < kH; ++y) {
        starts.push_back(int(edges.size()) / 2);
        for (int x = 0; x < 24; ++x) {
            const bool shows = sheet[size_t(y * kW + x)] >> 24 != 0u;
            const bool before = x > 0 && sheet[size_t(y * kW + x - 1)] >> 24 != 0u;
            if (shows && !before) edges.push_back(x);
            if (!shows && before) edges.push_back(x);
        }
        if (edges.size() % 2) edges.push_back(24);
    }
    starts.push_back(int(edges.size()) / 2);
    const Runs runs{0, starts.data(), edges.data()};
    struct Case { float x0, x1, u0, u1; Color4B colour; };
    const Case cases[] = {{10.f, 34.f, 0.f, 24.f, {255, 255, 255, 255}},   {10.3f, 75.f, 0.f, 24.f, {255, 255, 255, 255}},
                          {70.f, 31.6f, 0.f, 24.f, {255, 255, 255, 140}},   {12.f, 21.7f, 0.f, 24.f, {200, 90, 255, 255}},
                          {8.f, 90.f, -0.5f, 24.5f, {255, 255, 255, 255}},  {80.f, 9.f, -0.5f, 24.5f, {255, 255, 255, 255}}};
    for (const Case& c : cases) {
        Surface whole(100, 60), only(100, 60);
        const Point corners[4] = {{c.x0, 5.f, c.u0, 0.f}, {c.x1, 5.f, c.u1, 0.f}, {c.x1, 50.f, c.u1, 24.f}, {c.x0, 50.f, c.u0, 24.f}};
        Picture picture{sheet.data(), kW, kH, ring, false, false};
        fillPolygon(whole.target(), whole.all(), corners, 4, picture, c.colour);
        picture.runs = &runs;
        fillPolygon(only.target(), only.all(), corners, 4, picture, c.colour);
        EXPECT_EQ(only.pixels, whole.pixels) << c.x0 << " to " << c.x1;
        EXPECT_NE(whole.pixels, Surface(100, 60).pixels);
    }
}

TEST(Raster, ScaledUprightRowsGatherTheSameTexelsOnEveryKernel) {
    // A noisy picture drawn nearest, upright at scales up and down, mirrored,
    // from a fractional start and reaching past its texels (clamped), with
    // every shade: the eight-lane gathers pick exactly the texels the plain
    // loop picks.
    constexpr int kW = 37, kH = 23;
    const std::vector<uint32_t> texels = noise(kW, kH);
    struct Case { float x0, x1, u0, u1; Color4B colour; };
    const Case cases[] = {{3.f, 150.f, 0.f, 37.f, {255, 255, 255, 255}},   {150.f, 3.2f, 0.f, 37.f, {255, 255, 255, 255}},
                          {5.7f, 31.3f, 0.f, 37.f, {255, 255, 255, 140}},   {2.f, 149.f, 3.5f, 30.25f, {200, 90, 255, 255}},
                          {1.f, 120.f, -0.5f, 37.5f, {255, 255, 255, 255}}, {10.f, 17.f, 0.f, 37.f, {255, 255, 255, 255}}};
    for (const Case& c : cases)
        for (const bool opaque : {false, true}) {
            Surface wide(160, 60), narrow(160, 60);
            const Point corners[4] = {{c.x0, 4.f, c.u0, 0.f}, {c.x1, 4.f, c.u1, 0.f}, {c.x1, 55.f, c.u1, float(kH)},
                                      {c.x0, 55.f, c.u0, float(kH)}};
            const Picture picture{texels.data(), kW, kH, {0, 0, kW, kH}, opaque, false};
            if (!drawnOnEveryKernel(wide, narrow, corners, picture, c.colour)) GTEST_SKIP() << "no AVX2 on this CPU";
            EXPECT_EQ(wide.pixels, narrow.pixels) << c.x0 << " to " << c.x1 << (opaque ? " opaque" : "");
        }
}

TEST(Raster, TurnedRowsGatherTheSameTexelsOnEveryKernel) {
    // A noisy picture drawn nearest, turned (rows walking the picture across
    // and down), in quarter turns (down only), slightly warped as a shaken
    // group's mesh is, and reaching past its texels (clamped), with every
    // shade: the eight-lane gathers pick exactly the texels the plain loop picks.
    constexpr int kW = 37, kH = 23;
    const std::vector<uint32_t> straight = noise(kW, kH), added = premultiplied(straight);
    struct Case { float angle, scale, reach; Color4B colour; bool premultiplied; };
    const Case cases[] = {{0.6f, 3.f, 0.f, {255, 255, 255, 255}, false},   {1.5707964f, 2.5f, 0.f, {255, 255, 255, 255}, false},
                          {-2.2f, 1.7f, 0.5f, {255, 255, 255, 140}, false},  {0.01f, 1.02f, 0.f, {200, 90, 255, 255}, false},
                          {3.0f, 4.f, 0.5f, {255, 255, 255, 255}, false},    {0.004f, 0.99f, 0.3f, {255, 255, 255, 255}, true}};
    for (const Case& c : cases)
        for (const bool opaque : {false, true}) {
            Surface wide(200, 200), narrow(200, 200);
            const float ca = std::cos(c.angle) * c.scale, sa = std::sin(c.angle) * c.scale;
            auto at = [&](float u, float v) {
                const float x = u - kW / 2.f, y = v - kH / 2.f;
                return Point{100.3f + x * ca - y * sa, 100.6f + x * sa + y * ca, u, v};
            };
            const float r = c.reach;
            const Point corners[4] = {at(-r, -r), at(kW + r, -r), at(kW + r, kH + r), at(-r, kH + r)};
            const Picture picture{(c.premultiplied ? added : straight).data(), kW, kH, {0, 0, kW, kH},
                                  opaque && !c.premultiplied, c.premultiplied};
            if (!drawnOnEveryKernel(wide, narrow, corners, picture, c.colour)) GTEST_SKIP() << "no AVX2 on this CPU";
            EXPECT_EQ(wide.pixels, narrow.pixels) << c.angle << (opaque ? " opaque" : "");
            EXPECT_NE(wide.pixels, Surface(200, 200).patterned().pixels);
        }
}

TEST(Raster, RowsNearlyOneTexelAPixelTakeTheSameTexelsInLongRuns) {
    // A noisy picture a little smaller, larger, turned or sheared than its
    // place (a shaken group's mesh), with every shade: drawn whole, its rows
    // take their texels in long straight runs; drawn in strips too narrow for
    // that, texel by texel. Both must give the same pixels. Reaching a little
    // past its texels, a row clamps its end pixels and runs straight between
    // them; one-pixel strips clamp every pixel of such a row.
    constexpr int kW = 150, kH = 90;
    struct Case { float sx, sy, shear; Color4B colour; bool premultiplied; float reach = 0.f; };
    const Case cases[] = {{0.997f, 1.f, 0.f, {255, 255, 255, 255}, false},  {1.004f, 0.99f, 0.f, {255, 255, 255, 140}, false},
                          {1.f, 1.f, 0.02f, {200, 90, 255, 255}, false},     {0.95f, 1.03f, -0.04f, {255, 255, 255, 255}, false},
                          {0.9985f, 1.f, 0.003f, {255, 255, 255, 255}, true}, {0.998f, 1.f, 0.002f, {255, 255, 255, 255}, false, 2.5f},
                          {1.003f, 1.f, -0.002f, {255, 255, 255, 255}, true, 1.5f}};
    for (const Case& c : cases)
        for (const bool opaque : {false, true}) {
            Surface whole(200, 120), strips(200, 120);
            auto at = [&](float u, float v) { return Point{10.3f + u / c.sx + v * c.shear, 8.6f + v / c.sy + u * c.shear, u, v}; };
            const float r = c.reach;
            const Point corners[4] = {at(-r, -r), at(kW + r, -r), at(kW + r, kH + r), at(-r, kH + r)};
            std::vector<uint32_t> texels = noise(kW, kH);
            if (opaque)
                for (uint32_t& t : texels) t |= 0xff000000u;
            if (c.premultiplied) texels = premultiplied(std::move(texels));
            const Picture picture{texels.data(), kW, kH, {0, 0, kW, kH}, opaque && !c.premultiplied, c.premultiplied};
            fillPolygon(whole.patterned().target(), whole.all(), corners, 4, picture, c.colour);
            strips.patterned();
            const int strip = r > 0.f ? 1 : 7;
            for (int x = 0; x < strips.width; x += strip)
                fillPolygon(strips.target(), {x, 0, x + strip, strips.height}, corners, 4, picture, c.colour);
            EXPECT_EQ(whole.pixels, strips.pixels) << c.sx << " " << c.sy << " " << c.shear << (opaque ? " opaque" : "");
            EXPECT_NE(whole.pixels, Surface(200, 120).patterned().pixels);
        }
}

TEST(Raster, RowsOwedTheClearGetItBesideWhatIsDrawn) {
    // A mesh of an opaque picture (copied) and one blended over it, onto rows
    // still owed the clear: every pixel outside them shows the clear colour,
    // exactly as when the rows were cleared first.
    constexpr int kW = 40, kH = 30;
    std::vector<uint32_t> opaque = noise(kW, kH), seeThrough = noise(kW, kH);
    for (uint32_t& t : opaque) t |= 0xff000000u;
    const uint32_t clear = 0xff3c2814u;
    for (const bool copied : {true, false}) {
        const Picture picture{(copied ? opaque : seeThrough).data(), kW, kH, {0, 0, kW, kH}, copied};
        Surface lazy(100, 60), cleared(100, 60);
        std::vector<uint8_t> owed(60, 1);
        std::fill(cleared.pixels.begin(), cleared.pixels.end(), clear);
        lazy.patterned();
        const Target lazyTarget{lazy.pixels.data(), 100, 60, owed.data(), clear};
        // Two triangles side by side, each covering part of the same rows.
        const Point left[3] = {{10.f, 5.f, 0, 0}, {50.f, 5.f, kW, 0}, {10.f, 35.f, 0, kH}};
        const Point right[3] = {{55.f, 20.f, 0, 0}, {90.f, 20.f, kW, 0}, {90.f, 50.f, kW, kH}};
        for (const Point* tri : {left, right}) {
            fillPolygon(lazyTarget, lazy.all(), tri, 3, picture, {255, 255, 255, 255});
            fillPolygon(cleared.target(), cleared.all(), tri, 3, picture, {255, 255, 255, 255});
        }
        for (int y = 0; y < 60; ++y)
            if (owed[size_t(y)]) std::fill_n(lazy.pixels.begin() + y * 100, 100, clear);  // rows never drawn on
        EXPECT_EQ(lazy.pixels, cleared.pixels) << (copied ? "copied" : "blended");
    }
}

TEST(Raster, AnImageColouredAheadDrawsThePixelsOfColouringItAsDrawn) {
    // What a prepared image drawn in one colour frame after frame relies on:
    // its copy coloured once, drawn plain, gives the pixels of colouring it as drawn.
    constexpr int kW = 45, kH = 6;
    const std::vector<uint32_t> texels = premultiplied(noise(kW, kH));
    const std::vector<int> first(kH, 0), last(kH, kW);
    const Image image{texels.data(), kW, kH, first.data(), last.data()};
    for (const Color4B colour : {Color4B{255, 255, 255, 170}, Color4B{255, 255, 255, 96}, Color4B{90, 200, 255, 255},
                                 Color4B{200, 40, 10, 130}}) {
        std::vector<uint32_t> coloured = texels;
        smooth::colour(coloured.data(), int(coloured.size()), colour.r, colour.g, colour.b, colour.a);
        const Image ahead{coloured.data(), kW, kH, first.data(), last.data(), true};
        Surface asDrawn(50, 10), colouredAhead(50, 10);
        drawImage(asDrawn.patterned().target(), asDrawn.all(), image, 3, 2, colour);
        drawImage(colouredAhead.patterned().target(), colouredAhead.all(), ahead, 3, 2, {255, 255, 255, 255});
        EXPECT_EQ(colouredAhead.pixels, asDrawn.pixels) << int(colour.a);
    }
}
