// The rasteriser's smooth sampling of turned and scaled pictures: edges that
// fade instead of stepping, in the place and extent nearest sampling gives;
// prepared pictures that match fresh samples exactly; region copies that
// follow the picture they copy; every kernel route giving the plain route's
// pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/RasterRegions.h"
#include "engine/render/RasterSmooth.h"
#include "engine/render/RasterWide.h"
#include "engine/render/SoftwareCanvas.h"
#include "tests/engine/support/Png.h"

using namespace engine;

namespace {

// Pixels of `c` that differ from black, and their bounds.
struct Shown {
    long count = 0, between = 0;  // all of them; those neither black nor the full colour
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};

Shown shown(const SoftwareCanvas& c) {
    Shown s;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Color4B p = c.pixel(x, y);
            if (p.r == 0) continue;
            ++s.count;
            s.between += p.r < 250;
            s.x0 = std::min(s.x0, x), s.y0 = std::min(s.y0, y), s.x1 = std::max(s.x1, x), s.y1 = std::max(s.y1, y);
        }
    return s;
}

std::shared_ptr<Sprite> whiteSquare(float rotation, float scale) {
    auto t = std::make_shared<Texture>("white.png", 24, 24, std::vector<uint32_t>(24 * 24, rgba(255, 255, 255)));
    auto s = Sprite::createWithTexture(t);
    s->setPosition(240.3f, 400.6f);
    s->setRotation(rotation);
    s->setScale(scale);
    return s;
}

// Noise with a transparent patch (and the transparent border a region copy has).
std::vector<uint32_t> patchyNoise(int width, int height) {
    std::vector<uint32_t> p(size_t(width) * size_t(height), 0u);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            const uint32_t i = uint32_t(y * width + x), n = i * 2654435761u ^ i << 11;
            const bool hole = x > width / 3 && x < width / 2 && y > height / 4;
            p[size_t(i)] = hole ? 0u : n | 0x20000000u;
        }
    return p;
}

// Sprites of `t` under a new node, each placed, turned, scaled, faded and tinted as its case says.
struct Placed {
    float x, y, rotation, scale;
    uint8_t opacity;
    Color3B tint;
};
NodePtr placedSprites(const std::shared_ptr<Texture>& t, std::initializer_list<Placed> cases) {
    auto root = Node::create();
    for (const Placed& c : cases) {
        auto s = Sprite::createWithTexture(t);
        s->setPosition(c.x, c.y);
        s->setRotation(c.rotation);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        root->addChild(s);
    }
    return root;
}

// The routes this CPU has besides the plain one; each gives what `run` returns.
template <typename Run>
void expectEveryRouteAsPlain(const Run& run) {
    using raster::Kernels;
    const Kernels start = raster::kernels();
    raster::smooth::usePlainRoute(true);
    const auto want = run();
    raster::smooth::usePlainRoute(false);
    for (const Kernels k : {Kernels::sse2, Kernels::avx2}) {
        if (raster::useKernels(k) != k) continue;
        SCOPED_TRACE(k == Kernels::avx2 ? "avx2" : "sse2");
        EXPECT_EQ(run(), want);
    }
    raster::useKernels(start);
}

}  // namespace

TEST(RasterSmooth, EveryKernelGivesThePlainRoutesSamples) {
    namespace smooth = raster::smooth;
    constexpr int kWidth = 37, kHeight = 29;
    const std::vector<uint32_t> region = patchyNoise(kWidth, kHeight);
    const smooth::Source source{region.data(), kWidth, kHeight};
    // Angles and scales, starting anywhere from well outside the picture (clamped
    // onto its border) to inside, for runs of every length a chunk may have; the
    // last steps too far for 32-bit lanes, so the wide kernels leave it to SSE2.
    struct Case { double degrees, scale, u, v; int n; };
    const Case cases[] = {{33, 1.5, 2.3, 3.7, 64},     {-70, 2.2, 30.1, 1.2, 57},   {0, 2.5, -4.6, 10.5, 131},
                          {180, 0.7, 40.2, 20.9, 45}, {90, 3.3, 18.4, -6.1, 128},  {12, 0.4, -20.0, -9.0, 97},
                          {0, 1, 0.5, 0.5, 36},       {-135, 7, 25.5, 25.5, 101},  {45, 1, 1.0, 1.0, 7},
                          {0, 16, 12.25, 28.75, 120}, {200, 1.25, 50.0, 40.0, 90}, {3, 0.25, -2.0, 14.0, 128},
                          {30, 0.01, -30000, 5, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " deg x" << c.scale << " from " << c.u << ", " << c.v);
        const double a = c.degrees * M_PI / 180.0;
        const int64_t u = std::llround(c.u * 65536), v = std::llround(c.v * 65536);
        const int64_t du = std::llround(std::cos(a) / c.scale * 65536);
        const int64_t dv = std::llround(std::sin(a) / c.scale * 65536);
        expectEveryRouteAsPlain([&] {
            std::vector<uint32_t> out(size_t(c.n) + 1, 0xdeadbeefu);
            smooth::sample(out.data(), c.n, source, u, v, du, dv);
            return out;
        });
        expectEveryRouteAsPlain([&] {
            std::vector<uint32_t> out(size_t(c.n) + 1, 0xdeadbeefu), scratch(kWidth, 0xdeadbeefu);
            const smooth::Run run = smooth::sampleLevel(out.data(), c.n, source, u, v, du, scratch.data());
            out.resize(size_t(std::max(run.last - run.first, 0)));
            out.push_back(uint32_t(run.first));
            out.push_back(uint32_t(run.last));
            return out;
        });
    }
    struct Tint { uint32_t r, g, b, opacity; };
    for (const Tint t : {Tint{255, 255, 255, 255}, Tint{255, 255, 255, 1}, Tint{90, 200, 255, 130}, Tint{0, 0, 0, 255},
                         Tint{255, 17, 3, 77}}) {
        SCOPED_TRACE(testing::Message() << "tint " << t.r << ' ' << t.g << ' ' << t.b << " opacity " << t.opacity);
        expectEveryRouteAsPlain([&] {
            std::vector<uint32_t> texels(region.begin(), region.begin() + 203);
            smooth::colour(texels.data(), int(texels.size()), t.r, t.g, t.b, t.opacity);
            return texels;
        });
    }
}

TEST(RasterSmooth, EveryKernelDrawsThePlainRoutesPixels) {
    auto t = std::make_shared<Texture>("noise.png", 40, 30, patchyNoise(40, 30));
    // Some across the screen's edges, some across the clip's.
    const NodePtr root = placedSprites(
        t, {{120, 200, 33, 1.5f, 255, {255, 255, 255}}, {330, 420, 0, 3.f, 130, {255, 255, 255}},
            {5, 640, -20, 4.f, 255, {90, 200, 255}},    {300, 790, 95, 6.f, 200, {255, 255, 255}},
            {470, 100, 180, 0.6f, 255, {255, 40, 0}},   {240, 60, 12, 0.8f, 60, {255, 255, 255}},
            {60, 60, 270, 2.f, 255, {255, 255, 255}},   {420, 620, -45, 1.f, 255, {10, 250, 128}},
            {240, 720, 7, 2.5f, 255, {255, 255, 255}},  {200, 400, 150, 9.f, 255, {255, 255, 255}}});
    expectEveryRouteAsPlain([&] {
        RasterCanvas canvas(480, 800);
        canvas.setPreparing(false);
        canvas.clear({20, 40, 60, 255});
        canvas.setClip(Rect(33.5f, 47.25f, 400.f, 700.f));
        root->visit(canvas, Affine::identity());
        canvas.setClip(Rect());
        root->visit(canvas, Affine::identity());
        return std::vector<uint32_t>(canvas.pixels(), canvas.pixels() + 480 * 800);
    });
}

TEST(RasterSmooth, TurnedEdgesFadeWhereNearestSamplingPutsThem) {
    struct Case { float rotation, scale; };
    for (const Case c : {Case{33, 1}, Case{33, 1.5f}, Case{-70, 2.2f}, Case{0, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << c.rotation << " deg x" << c.scale);
        auto sprite = whiteSquare(c.rotation, c.scale);
        SoftwareCanvas smooth(480, 800), nearest(480, 800, SoftwareCanvas::Route::sdl);
        for (int frame = 0; frame < 10; ++frame)  // a large shape is smooth once prepared
            for (SoftwareCanvas* canvas : {&smooth, &nearest}) {
                canvas->clear({0, 0, 0, 255});
                sprite->visit(*canvas, Affine::identity());
            }
        const Shown s = shown(smooth), n = shown(nearest);
        ASSERT_GT(n.count, 400);
        if (c.rotation != 0) {
            EXPECT_GT(s.between, s.count / 50) << "the edge steps from black to white";
        }
        EXPECT_NEAR(s.x0, n.x0, 1);
        EXPECT_NEAR(s.y0, n.y0, 1);
        EXPECT_NEAR(s.x1, n.x1, 1);
        EXPECT_NEAR(s.y1, n.y1, 1);
        EXPECT_NEAR(double(s.count), double(n.count), 0.03 * double(n.count));
        // The inside stays the picture's own colour.
        EXPECT_EQ(smooth.pixel(240, 400).r, 255);
    }
}

TEST(RasterSmooth, PreparedPicturesMatchFreshSamples) {
    // Prepared over the first frames (the large ones a few rows a frame), then
    // copied; those held in one colour or opacity then copied in it, and again
    // drawn from the plain image once their colour changes.
    std::vector<uint32_t> noise(40 * 30);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint32_t(i * 2654435761u) ^ uint32_t(i << 9);
    auto t = std::make_shared<Texture>("noise.png", 40, 30, std::move(noise));
    const NodePtr root = placedSprites(t, {{120, 200, 33, 1.5f, 255, {255, 255, 255}},
                                           {330, 420, 0, 7.f, 130, {255, 255, 255}},
                                           {5, 640, -20, 4.f, 255, {90, 200, 255}},
                                           {300, 790, 95, 6.f, 200, {255, 255, 255}}});
    RasterCanvas prepared(480, 800);
    auto expectFresh = [&](const char* when) {
        RasterCanvas fresh(480, 800);
        fresh.setPreparing(false);
        fresh.clear({20, 40, 60, 255});
        root->visit(fresh, Affine::identity());
        long differing = 0;
        for (size_t i = 0; i < size_t(480 * 800); ++i) differing += prepared.pixels()[i] != fresh.pixels()[i];
        EXPECT_EQ(differing, 0) << when;
    };
    auto drawFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            prepared.clear({20, 40, 60, 255});
            root->visit(prepared, Affine::identity());
        }
    };
    drawFrames(30);
    expectFresh("held in their colours");
    auto& faded = static_cast<Sprite&>(*root->children()[1]);
    faded.setOpacity(90);
    drawFrames(1);
    expectFresh("the frame its opacity changes");
    drawFrames(30);
    expectFresh("held in the new opacity");
    static_cast<Sprite&>(*root->children()[2]).setColor({255, 255, 255});
    drawFrames(1);
    expectFresh("its tint gone");
}

TEST(RasterSmooth, PicturesHeldStillOrMovingInOneSizeSettleOnTheirPreparedImage) {
    // A large scaled picture sliding by fractions of a pixel (a big cloud,
    // upright or in a quarter turn), and small faded ones standing still on a
    // screen of twice the size (a menu's side items). After the first frames
    // every frame is drawn from the prepared image, which gives the pixels of
    // sampling it afresh: never nearest for a frame.
    struct Case { const char* what; int width, height; float rotation, scale, stepX, stepY; uint8_t opacity; };
    const Case cases[] = {{"sliding down", 480, 800, 0, 2.3f, 0.f, -7.37f, 170},
                          {"sliding aslant", 480, 800, 0, 1.7f, 1.31f, -5.11f, 255},
                          {"quarter turn", 480, 800, 90, 2.6f, -0.43f, -6.29f, 170},
                          {"still", 960, 1600, 0, 0.6f, 0.f, 0.f, 150}};
    auto t = std::make_shared<Texture>("noise.png", 40, 30, patchyNoise(40, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NodePtr root = placedSprites(t, {{131.3f, 610.7f, c.rotation, c.scale, c.opacity, {255, 255, 255}},
                                               {355.1f, 407.45f, c.rotation, c.scale * 0.8f, c.opacity, {255, 255, 255}}});
        RasterCanvas prepared(c.width, c.height), fresh(c.width, c.height);
        fresh.setPreparing(false);
        long framesOff = 0;
        for (int frame = 0; frame < 60; ++frame) {
            for (RasterCanvas* canvas : {&prepared, &fresh}) {
                canvas->clear({20, 40, 60, 255});
                root->visit(*canvas, Affine::identity());
            }
            const size_t n = size_t(c.width) * size_t(c.height);
            if (frame >= 3) framesOff += !std::equal(prepared.pixels(), prepared.pixels() + n, fresh.pixels());
            for (const NodePtr& sprite : root->children())
                sprite->setPosition(sprite->position().x + c.stepX, sprite->position().y + c.stepY);
        }
        EXPECT_EQ(framesOff, 0);
    }
}

TEST(RasterSmooth, RegionCopiesArePremultipliedBorderedAndFollowThePicture) {
    std::vector<uint32_t> sheet(8 * 4, rgba(200, 100, 50, 128));
    raster::RasterRegions regions(1 << 20);
    raster::RasterRegions::Region r = regions.find(sheet.data(), 8, 4, {2, 1, 6, 3});
    ASSERT_TRUE(r.pixels);
    EXPECT_EQ(r.width, 4);
    EXPECT_EQ(r.height, 2);
    const int stride = r.width + 2;
    for (int x = 0; x < stride; ++x) EXPECT_EQ(r.pixels[x], 0u) << "border";
    EXPECT_EQ(r.pixels[stride + 1], uint32_t(100 | 50 << 8 | 25 << 16) | 128u << 24);
    sheet.assign(sheet.size(), rgba(0, 255, 0));  // decoded again into the same memory
    r = regions.find(sheet.data(), 8, 4, {2, 1, 6, 3});
    EXPECT_EQ(r.pixels[stride + 1], rgba(0, 255, 0));
}
