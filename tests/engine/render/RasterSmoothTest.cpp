// The rasteriser's smooth sampling of turned and scaled pictures: edges that
// fade instead of stepping, in the place and extent nearest sampling gives;
// prepared pictures that match fresh samples exactly; region copies that
// follow the picture they copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/RasterRegions.h"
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

}  // namespace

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
    // Prepared over the first frames (the large ones a few rows a frame), then copied.
    std::vector<uint32_t> noise(40 * 30);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint32_t(i * 2654435761u) ^ uint32_t(i << 9);
    auto t = std::make_shared<Texture>("noise.png", 40, 30, std::move(noise));
    auto root = Node::create();
    struct Case { float x, y, rotation, scale; uint8_t opacity; Color3B tint; };
    for (const Case c : {Case{120, 200, 33, 1.5f, 255, {255, 255, 255}}, Case{330, 420, 0, 7.f, 130, {255, 255, 255}},
                         Case{5, 640, -20, 4.f, 255, {90, 200, 255}}, Case{300, 790, 95, 6.f, 200, {255, 255, 255}}}) {
        auto s = Sprite::createWithTexture(t);
        s->setPosition(c.x, c.y);
        s->setRotation(c.rotation);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        root->addChild(s);
    }
    RasterCanvas fresh(480, 800), prepared(480, 800);
    fresh.setPreparing(false);
    fresh.clear({20, 40, 60, 255});
    root->visit(fresh, Affine::identity());
    const std::vector<uint32_t> want(fresh.pixels(), fresh.pixels() + 480 * 800);
    for (int frame = 0; frame < 30; ++frame) {
        prepared.clear({20, 40, 60, 255});
        root->visit(prepared, Affine::identity());
    }
    const std::vector<uint32_t> got(prepared.pixels(), prepared.pixels() + 480 * 800);
    long differing = 0;
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
    EXPECT_EQ(differing, 0);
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
