// Pictures drawn in B, G, R, A order (for a window whose pixels go so) give
// the very pixels of the RGBA drawing with red and blue swapped, whatever
// route a sprite takes through the rasteriser.

#include "engine/assets/PixelOrder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/Raster.h"
#include "tests/engine/support/Png.h"

using namespace engine;

namespace {

// Sets the pictures' order for one test.
struct OrderFor {
    explicit OrderFor(PixelOrder order) : before(pictureOrder()) { setPictureOrder(order); }
    ~OrderFor() { setPictureOrder(before); }
    PixelOrder before;
};

// A sprite's quad (corners bl br tl tr as a b c c b d) turned by `degrees` about its centre.
void sprite(Canvas& c, const Texture* t, float x, float y, float w, float h, float degrees, Color4B color) {
    const float s = std::sin(degrees * 3.14159265f / 180.f), k = std::cos(degrees * 3.14159265f / 180.f);
    auto at = [&](float dx, float dy) {
        return Vec2{x + w / 2 + dx * k + dy * s, y + h / 2 - dx * s + dy * k};
    };
    const Vec2 a = at(-w / 2, -h / 2), b = at(w / 2, -h / 2), cc = at(-w / 2, h / 2), d = at(w / 2, h / 2);
    const Vertex v[6] = {{a, 0, 1}, {b, 1, 1}, {cc, 0, 0}, {cc, 0, 0}, {b, 1, 1}, {d, 1, 0}};
    c.drawTriangles(t, v, 6, color);
}

// A frame with every kind of drawing: an opaque copy, alpha, tint and
// opacity, a smoothly turned and a scaled picture, a fill and a group.
void drawScene(Canvas& c, const Texture& opaque, const Texture& clear) {
    sprite(c, &opaque, 0, 0, 480, 800, 0, {255, 255, 255, 255});
    sprite(c, &clear, 20, 30, 32, 32, 0, {255, 255, 255, 255});
    sprite(c, &clear, 90, 40, 32, 32, 0, {200, 60, 250, 140});
    sprite(c, &clear, 150, 200, 70, 50, 33, {255, 255, 255, 255});
    sprite(c, &clear, 250, 300, 96, 96, 0, {255, 120, 30, 255});
    c.fillRect(Rect(300, 20, 60, 40), {10, 200, 240, 160});
    c.beginGroup();
    c.fillRect(Rect(40, 500, 200, 100), {250, 20, 90, 255});
    sprite(c, &clear, 60, 520, 40, 40, 0, {255, 255, 255, 255});
    const Vertex whole[6] = {{{0, 0}, 0, 1}, {{480, 0}, 1, 1}, {{0, 800}, 0, 0},
                             {{0, 800}, 0, 0}, {{480, 0}, 1, 1}, {{480, 800}, 1, 0}};
    c.endGroup(whole, 6);
}

std::vector<uint32_t> picture(int w, int h, bool withAlpha) {
    std::vector<uint32_t> p(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[size_t(y) * w + x] = rgba(uint8_t(x * 9), uint8_t(y * 5 + 40), uint8_t(255 - x * 3),
                                        withAlpha ? uint8_t((x * 17 + y * 11) % 256) : 255);
    return p;
}

}  // namespace

TEST(PixelOrder, BgraDrawingIsRgbaDrawingWithRedAndBlueSwapped) {
    std::vector<uint32_t> rgbaFrame, bgraFrame;
    for (PixelOrder order : {PixelOrder::Rgba, PixelOrder::Bgra}) {
        OrderFor scope(order);
        // Made in memory from RGBA: handed out in the order of now.
        Texture opaque("opaque", 24, 40, picture(24, 40, false));
        Texture clear("clear", 16, 16, picture(16, 16, true));
        RasterCanvas canvas(240, 400, order);
        canvas.clear({30, 60, 200, 255});
        for (int frame = 0; frame < 3; ++frame) drawScene(canvas, opaque, clear);  // prepared pictures too
        (order == PixelOrder::Rgba ? rgbaFrame : bgraFrame).assign(canvas.pixels(), canvas.pixels() + 240 * 400);
        const Color4B seen = canvas.pixel(200, 380);
        const uint32_t stored = canvas.pixels()[380 * 240 + 200];
        EXPECT_EQ(rgba(seen.r, seen.g, seen.b, seen.a), order == PixelOrder::Rgba ? stored : rgbaFrame[380 * 240 + 200]);
    }
    raster::copySwappingRedBlue(bgraFrame.data(), bgraFrame.data(), bgraFrame.size());
    EXPECT_TRUE(bgraFrame == rgbaFrame);
}

TEST(PixelOrder, TexturesFollowTheOrderAskedForAndCanvasesDrawIntoGivenPixels) {
    Texture t("t", 2, 1, {rgba(10, 20, 30, 40), rgba(50, 60, 70, 255)});
    {
        OrderFor scope(PixelOrder::Bgra);
        EXPECT_EQ(t.pixels()[0], rgba(30, 20, 10, 40));
        EXPECT_EQ(t.pixels()[1], rgba(70, 60, 50, 255));
        EXPECT_TRUE(t.isOpaque(1, 0, 1, 1));
        // A canvas drawing into memory of its caller's: black at first, then what was drawn.
        std::vector<uint32_t> window(48 * 80, 0x12345678u);
        RasterCanvas canvas(48, 80, PixelOrder::Bgra, window.data());
        EXPECT_EQ(window[0], 0xff000000u);
        canvas.clear({0, 0, 0, 255});
        canvas.fillRect(Rect(0, 0, 480, 400), {200, 100, 50, 255});
        EXPECT_EQ(canvas.pixels(), window.data());
        EXPECT_EQ(window[79 * 48], rgba(50, 100, 200));
        EXPECT_EQ(window[0], rgba(0, 0, 0));
    }
    EXPECT_EQ(t.pixels()[0], rgba(10, 20, 30, 40));
}
