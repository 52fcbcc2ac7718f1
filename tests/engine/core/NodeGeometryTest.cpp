// Transforms and boxes: anchor, scale, clockwise rotation, nesting.

#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

using namespace engine;

namespace {
// Allows a thousandth of a unit, because rotation goes through sine and cosine and does not give
// whole numbers exactly.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3f);
    EXPECT_NEAR(r.minY(), y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}
}  // namespace

TEST(NodeGeometry, DefaultAnchorsAndSizes) {
    EXPECT_EQ(Node::create()->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Sprite::create()->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Layer::create()->contentSize(), Size(480, 800));
    EXPECT_EQ(Scene::create()->contentSize(), Size(480, 800));
    EXPECT_EQ(Node::create()->tag(), -1);
}

TEST(NodeGeometry, BoundingBoxUnderAnchorScaleAndRotation) {
    // The node is 20 x 40 at (100, 200). Anchor (1, 1) with scale (2, 0.5) makes it 40 x 20, with
    // its corner at 100 - 40 = 60 and 200 - 20 = 180. A quarter turn about the centre swaps the
    // sides, giving 100 - 20 = 80 and 200 - 10 = 190. A negative scale mirrors the node, but the
    // box keeps a positive width.
    struct Case {
        Vec2 anchor;
        float sx, sy, rot;
        Rect expected;
    } cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, {90, 180, 20, 40}},
        {{0, 0}, 1, 1, 0, {100, 200, 20, 40}},
        {{1, 1}, 2, 0.5f, 0, {60, 180, 40, 20}},
        {{0.5f, 0.5f}, 1, 1, 90, {80, 190, 40, 20}},
        {{0, 0}, 1, 1, 90, {100, 180, 40, 20}},  // clockwise: up-edge turns to the right
        {{0.5f, 0.5f}, -1, 1, 0, {90, 180, 20, 40}},
    };
    for (const auto& c : cases) {
        auto n = Node::create();
        n->setContentSize({20, 40});
        n->setPosition(100, 200);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << " scale " << c.sx << " rot " << c.rot);
        Rect b = n->boundingBox();
        expectRect(b, c.expected.minX(), c.expected.minY(), c.expected.size.width, c.expected.size.height);
    }
}

TEST(NodeGeometry, EmptyNodeBoxIsItsPosition) {
    auto n = Node::create();
    n->setPosition(30, 40);
    n->setScale(2);
    expectRect(n->boundingBox(), 30, 40, 0, 0);
    // The edges belong to the box, so even a box without area contains its own corner.
    EXPECT_TRUE(n->boundingBox().containsPoint({30, 40}));
}

TEST(NodeGeometry, WorldSpaceThroughNestedParents) {
    auto outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    auto inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(90);
    inner->setContentSize({5, 5});
    outer->addChild(inner);

    // (1, 0) in inner: clockwise 90 turns +x into -y; then scale 2 and move.
    Vec2 w = inner->convertToWorldSpace({1, 0});
    EXPECT_NEAR(w.x, 120, 1e-3f);
    EXPECT_NEAR(w.y, 98, 1e-3f);
    Vec2 back = inner->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 1, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
    // The 5 x 5 square turns to x 0..5, y -5..0, then doubles to 10 x 10. Inner's origin lies at
    // (100 + 2 * 10, 100), so the box runs from (120, 90) to (130, 100).
    expectRect(inner->worldBoundingBox(), 120, 90, 10, 10);
}

// The unrotated shortcut of boundingBox must give exactly what the general
// transform gives (the battle's hits depend on these boxes).
TEST(NodeGeometry, UnrotatedBoxesMatchTheGeneralTransformBitForBit) {
    // A fixed seed gives the same 2000 boxes in each run, so the index printed on a failure is
    // enough to find the case again.
    srand48(7);
    for (int i = 0; i < 2000; ++i) {
        auto n = engine::Node::create();
        n->setContentSize({float(drand48() * 300.0), float(drand48() * 300.0)});
        n->setAnchorPoint({float(drand48()), float(drand48())});
        n->setPosition(float(drand48() * 960.0 - 240.0), float(drand48() * 1600.0 - 400.0));
        // Factors lie between -3 and 3, so mirrored nodes are covered on either axis.
        n->setScale(float(drand48() * 6.0 - 3.0), float(drand48() * 6.0 - 3.0));
        const engine::Rect fast = n->boundingBox();
        const engine::Rect general = n->worldBoundingBox();  // a root: the full transform
        // Compared for equality and not with the tolerance of expectRect; a difference in rounding
        // counts as a failure.
        ASSERT_EQ(fast, general) << i;
    }
}
