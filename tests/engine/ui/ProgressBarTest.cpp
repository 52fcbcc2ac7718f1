#include "engine/ui/ProgressBar.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

struct BarCase {
    const char* frame;
    Vec2 midpoint, rate;
    float percent;
    Rect visible;                 // in the bar's own coordinates
    float u0, u1, v0, v1;         // v0 = top edge
};

}  // namespace

TEST(ProgressBar, VisiblePartAndTextureRectangle) {
    uitest::registerFixtureFrames();  // "t_bar.png" is the whole 100 x 40 picture
    const BarCase cases[] = {
        // Grows from the left edge along x only.
        {"t_bar.png", {0, 0}, {1, 0}, 25, {0, 0, 25, 40}, 0.f, 0.25f, 0.f, 1.f},
        // Grows from the centre on both axes.
        {"t_bar.png", {0.5f, 0.5f}, {1, 1}, 50, {25, 10, 50, 20}, 0.25f, 0.75f, 0.25f, 0.75f},
        // Grows upwards from the bottom: the lower part of the picture shows.
        {"t_bar.png", {0, 0}, {0, 1}, 25, {0, 0, 100, 10}, 0.f, 1.f, 0.75f, 1.f},
        // A frame inside a sheet: uv stay within its rectangle (40,0 40x20).
        {"t_selected.png", {0, 0.5f}, {1, 0}, 50, {0, 0, 20, 20}, 0.4f, 0.6f, 0.f, 0.5f},
        // Out-of-range percentages are clamped.
        {"t_bar.png", {0, 0}, {1, 0}, 150, {0, 0, 100, 40}, 0.f, 1.f, 0.f, 1.f},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " " + std::to_string(c.percent));
        auto bar = ProgressBar::createWithFrameName(c.frame);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->visibleRect(), c.visible);

        bar->setAnchorPoint({0, 0});
        bar->setPosition(10, 20);
        uitest::RecordingCanvas canvas;
        bar->draw(canvas, bar->nodeToWorldTransform());
        ASSERT_EQ(canvas.calls.size(), 1u);
        const auto& v = canvas.calls[0].vertices;
        ASSERT_EQ(v.size(), 6u);
        // Triangles (bl, br, tl) and (tl, br, tr).
        EXPECT_EQ(v[0].pos, Vec2(10 + c.visible.minX(), 20 + c.visible.minY()));
        EXPECT_EQ(v[5].pos, Vec2(10 + c.visible.maxX(), 20 + c.visible.maxY()));
        EXPECT_FLOAT_EQ(v[0].u, c.u0);
        EXPECT_FLOAT_EQ(v[0].v, c.v1);
        EXPECT_FLOAT_EQ(v[5].u, c.u1);
        EXPECT_FLOAT_EQ(v[5].v, c.v0);
    }
}

TEST(ProgressBar, EmptyBarOrMissingPictureDrawsNothing) {
    uitest::registerFixtureFrames();
    auto bar = ProgressBar::createWithFrameName("t_bar.png");
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(-5);
    EXPECT_EQ(bar->percentage(), 0.f);
    uitest::RecordingCanvas canvas;
    bar->draw(canvas, Affine::identity());
    auto missing = ProgressBar::createWithFrameName("no_such_frame.png");
    missing->setPercentage(100);
    missing->draw(canvas, Affine::identity());
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(missing->contentSize(), Size(0, 0));
}

TEST(ProgressBar, DrawsThroughTheTreeWithItsOpacity) {
    uitest::registerFixtureFrames();
    auto bar = ProgressBar::createWithFrameName("t_bar.png");
    bar->setPercentage(100);
    bar->setOpacity(100);
    auto parent = Node::create();
    parent->addChild(bar);
    uitest::RecordingCanvas canvas;
    parent->visit(canvas, Affine::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].color.a, 100);
}
