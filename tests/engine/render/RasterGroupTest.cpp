// The rasteriser's off-screen group drawn onto the screen through a shaken
// mesh: a group an opaque picture covered row by row (the map under a shaken
// battle) is copied, and gives exactly the pixels of adding it; a group with
// rows left open still shows what lies under them.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Sprite.h"
#include "engine/render/RasterCanvas.h"
#include "tests/engine/support/Png.h"

using namespace engine;

namespace {

constexpr float kW = RasterCanvas::kLogicalWidth, kH = RasterCanvas::kLogicalHeight;

TexturePtr noise(const char* name, int w, int h, bool opaque) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); ++i) {
        const uint32_t n = uint32_t(i * 2654435761u) ^ uint32_t(i << 7);
        px[i] = opaque ? (n | 0xff000000u) : n;
    }
    return std::make_shared<Texture>(name, w, h, std::move(px));
}

// The part [u0, u1) x [v0, v1) of `t` (whole uv) over the logical rect it shows on a full-screen picture.
void part(Canvas& c, const Texture* t, float u0, float u1, float v0, float v1) {
    const Vec2 a{u0 * kW, (1 - v1) * kH}, b{u1 * kW, (1 - v1) * kH}, cc{u0 * kW, (1 - v0) * kH}, d{u1 * kW, (1 - v0) * kH};
    const Vertex q[6] = {{a, u0, v1}, {b, u1, v1}, {cc, u0, v0}, {cc, u0, v0}, {b, u1, v1}, {d, u1, v0}};
    c.drawTriangles(t, q, 6, Color4B{255, 255, 255, 255});
}

// A 2 x 2 grid over the screen, its inner points moved as a shake moves them.
std::vector<Vertex> shakenMesh() {
    Vertex grid[3][3];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const float dx = (i == 1 ? 1.7f : i == 0 ? -0.6f : 0.9f), dy = (j == 1 ? -2.f : j == 0 ? 1.1f : -0.4f);
            grid[j][i] = {{float(i) * kW / 2 + dx, float(j) * kH / 2 + dy}, float(i) / 2, 1.f - float(j) / 2};
        }
    std::vector<Vertex> v;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            for (const Vertex& p : {grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j][i], grid[j + 1][i + 1],
                                    grid[j + 1][i]})
                v.push_back(p);
    return v;
}

// A frame: red on the screen, then a group holding `map` drawn by `drawMap`
// and sprites of every shade over it, shaken onto the screen.
std::vector<uint32_t> frame(const Texture* map, void (*drawMap)(Canvas&, const Texture*)) {
    static const TexturePtr speck = noise("speck.png", 24, 24, false);
    RasterCanvas c(480, 800);
    c.clear({0, 0, 0, 255});
    c.fillRect(Rect(0, 0, kW, kH), Color4B{250, 10, 10, 255});
    c.beginGroup();
    drawMap(c, map);
    struct Look { float rotation, scale; uint8_t opacity; Color3B tint; };
    const Look looks[] = {{0, 1, 255, {255, 255, 255}}, {0, 3, 255, {255, 255, 255}}, {30, 2, 180, {255, 255, 255}},
                          {0, 1, 120, {90, 200, 40}},   {90, 2.5f, 255, {255, 255, 255}}};
    float x = 60;
    for (const Look& l : looks) {
        auto s = Sprite::createWithTexture(speck);
        s->setPosition(x, 300.f + x * 0.5f);
        s->setRotation(l.rotation);
        s->setScale(l.scale);
        s->setOpacity(l.opacity);
        s->setColor(l.tint);
        s->visit(c, Affine::identity());
        x += 85;
    }
    c.fillRect(Rect(10, 700, 300, 40), Color4B{30, 60, 200, 128});
    const std::vector<Vertex> mesh = shakenMesh();
    c.endGroup(mesh.data(), int(mesh.size()));
    return {c.pixels(), c.pixels() + 480 * 800};
}

}  // namespace

TEST(RasterGroup, GroupCoveredByAnOpaquePictureIsCopiedWithTheSamePixels) {
    const TexturePtr map = noise("map.png", 480, 800, true);
    // Whole rows: the group is known opaque and copied. Two halves side by
    // side: the same pixels in the group, added as any group is.
    const std::vector<uint32_t> copied = frame(map.get(), [](Canvas& c, const Texture* t) { part(c, t, 0, 1, 0, 1); });
    const std::vector<uint32_t> added = frame(map.get(), [](Canvas& c, const Texture* t) {
        part(c, t, 0, 0.5f, 0, 1);
        part(c, t, 0.5f, 1, 0, 1);
    });
    long differing = 0;
    for (size_t i = 0; i < copied.size(); ++i) differing += copied[i] != added[i];
    EXPECT_EQ(differing, 0);
}

TEST(RasterGroup, RowsTheOpaquePictureLeftOpenShowWhatIsUnder) {
    const TexturePtr map = noise("map.png", 480, 800, true);
    // The map over the top half of the screen only.
    const std::vector<uint32_t> px = frame(map.get(), [](Canvas& c, const Texture* t) { part(c, t, 0, 1, 0, 0.5f); });
    EXPECT_EQ(px[size_t(600) * 480 + 240], rgba(250, 10, 10)) << "the red under the group's open rows";
    EXPECT_EQ(px[size_t(200) * 480 + 240] >> 24, 0xffu);
}
