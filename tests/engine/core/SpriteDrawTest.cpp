// Sprites from the caches, their quads, and the drawing order of a subtree.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/actions/Shake.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "tests/engine/core/SceneFixture.h"

using namespace engine;

namespace {
// All frames share one 100 x 100 texture, so a uv value is simply a pixel position divided by 100:
// x = 10 gives u = 0.1.
SpriteFramePtr makeFrame(const std::string& name, int x, int y, int w, int h) {
    static auto texture = std::make_shared<Texture>("sheet.png", 100, 100, std::vector<uint32_t>(100 * 100));
    auto f = std::make_shared<SpriteFrame>();
    f->name = name;
    f->texture = texture;
    f->x = x;
    f->y = y;
    f->width = w;
    f->height = h;
    return f;
}
}  // namespace

TEST(Sprite, MissingFrameOrFileGivesAnEmptySprite) {
    SpriteFrameCache::shared().removeAll();
    // Each way of missing a picture must still give a usable node: no frame, zero size, empty
    // name, and a visit that draws nothing.
    for (auto s : {Sprite::createWithFrameName("Nope.png"), Sprite::create("no/such/file.png"),
                   Sprite::createWithFrame(nullptr)}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->displayFrame(), nullptr);
        EXPECT_EQ(s->contentSize(), Size(0, 0));
        EXPECT_EQ(s->frameName(), "");
        RecordingCanvas canvas;
        s->visit(canvas, Affine::identity());
        EXPECT_TRUE(canvas.calls.empty());
    }
}

TEST(Sprite, FrameFromCacheSetsSizeAndNameLookupKeepsOldFrameWhenMissing) {
    // The cache is shared by the whole process, so it is emptied before and after; otherwise
    // frames could carry over between tests.
    SpriteFrameCache::shared().removeAll();
    SpriteFrameCache::shared().addFrame(makeFrame("Plane.png", 10, 20, 30, 40));
    auto s = Sprite::createWithFrameName("Plane.png");
    EXPECT_EQ(s->frameName(), "Plane.png");
    EXPECT_EQ(s->contentSize(), Size(30, 40));
    s->setDisplayFrameByName("Missing.png");
    EXPECT_EQ(s->frameName(), "Plane.png");
    SpriteFrameCache::shared().removeAll();
}

TEST(Sprite, QuadCarriesTransformUvTintAndOpacity) {
    auto s = Sprite::createWithFrame(makeFrame("F", 10, 20, 30, 40));
    s->setPosition(100, 100);
    s->setColor({255, 0, 0});
    s->setOpacity(100);
    s->setFlipX(true);
    RecordingCanvas canvas;
    s->visit(canvas, Affine::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    const auto& call = canvas.calls[0];
    ASSERT_EQ(call.vertices.size(), 6u);
    EXPECT_EQ(call.color, (Color4B{255, 0, 0, 100}));
    // Bottom-left vertex: anchored at the centre, uv flipped in x, v at the frame's bottom row.
    const Vertex& bl = call.vertices[0];
    // Centre (100, 100) less half of 30 x 40 gives (85, 80). The flip makes the left side take the
    // frame's right edge, u = (10 + 30) / 100, and the bottom row gives v = (20 + 40) / 100.
    EXPECT_FLOAT_EQ(bl.pos.x, 85);
    EXPECT_FLOAT_EQ(bl.pos.y, 80);
    EXPECT_FLOAT_EQ(bl.u, 0.4f);
    EXPECT_FLOAT_EQ(bl.v, 0.6f);
    // The last vertex is the opposite corner, so these two fix the whole rectangle: u is the
    // frame's left edge, 10 / 100, and v its top row, 20 / 100.
    const Vertex& tr = call.vertices[5];
    EXPECT_FLOAT_EQ(tr.pos.x, 115);
    EXPECT_FLOAT_EQ(tr.pos.y, 120);
    EXPECT_FLOAT_EQ(tr.u, 0.1f);
    EXPECT_FLOAT_EQ(tr.v, 0.2f);
}

TEST(Sprite, SubtreeDrawsNegativeZFirstAndSkipsHidden) {
    auto frame = makeFrame("F", 0, 0, 1, 1);
    auto parent = Sprite::createWithFrame(frame);
    // Opacity serves as a name tag here, because it comes back as the alpha of the recorded
    // colour. The children's marks must arrive unchanged, so the parent's opacity of 1 may not
    // scale them.
    parent->setOpacity(1);
    auto addKid = [&](int z, uint8_t mark, bool visible) {
        auto k = Sprite::createWithFrame(frame);
        k->setOpacity(mark);
        k->setVisible(visible);
        parent->addChild(k, z);
        return k;
    };
    addKid(2, 5, true);
    addKid(-1, 3, true);
    addKid(0, 4, true);
    auto hidden = addKid(1, 9, false);
    // This child is visible itself, so it would add a fifth entry if hiding its parent did not cut
    // off the whole subtree.
    hidden->addChild(Sprite::createWithFrame(frame));
    RecordingCanvas canvas;
    parent->visit(canvas, Affine::identity());
    std::vector<int> order;
    for (const auto& c : canvas.calls) order.push_back(c.color.a);
    // z -1 (mark 3) comes before the parent (1), then z 0 (4) and z 2 (5); the order of adding, 5,
    // 3, 4, plays no part.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 5}));
}

TEST_F(SceneFixture, ShakenLayerDrawsAsOneGroupThroughAJitteredMesh) {
    auto layer = Layer::create();
    layer->addChild(Sprite::createWithFrame(makeFrame("F", 0, 0, 10, 10)));
    scene->addChild(layer);
    layer->runAction(Shake::create(0.5f, 2, 2, 2, false));
    frames(1);
    ASSERT_NE(layer->grid(), nullptr);

    RecordingCanvas canvas;
    Director::shared().drawScene(canvas);
    // The sprite's triangles must fall between begin and end, and the end call carries the mesh.
    // These are asserts because the lines below index into the list.
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].kind, "begin");
    EXPECT_EQ(canvas.calls[1].kind, "tris");
    ASSERT_EQ(canvas.calls[2].kind, "end");
    const auto& mesh = canvas.calls[2].vertices;
    ASSERT_EQ(mesh.size(), 24u);  // 2 x 2 cells, two triangles each
    for (const auto& v : mesh) {
        // Recovers where each vertex would sit unshaken: u spans 480 across, and v runs downwards
        // while y runs up. For example, u = 0.5, v = 0.5 gives (240, 400), the middle grid point.
        Vec2 home{v.u * 480.f, (1.f - v.v) * 800.f};
        bool corner = (home.x == 0.f || home.x == 480.f) && (home.y == 0.f || home.y == 800.f);
        float dx = std::abs(v.pos.x - home.x), dy = std::abs(v.pos.y - home.y);
        // The four screen corners must not move at all, while each other grid point may move up to
        // 2 on either axis.
        if (corner) {
            EXPECT_EQ(dx + dy, 0.f);
        } else {
            EXPECT_LE(std::max(dx, dy), 2.f);
        }
    }

    // With the first frame this makes 31 steps, about 0.517 s, one frame past the duration; by
    // then both the action and its grid must be gone.
    frames(30);  // 0.5 s in all
    EXPECT_EQ(layer->grid(), nullptr);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u);
}
