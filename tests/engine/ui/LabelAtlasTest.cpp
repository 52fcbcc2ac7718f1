#include "engine/ui/LabelAtlas.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// 3 columns x 2 rows of 11 x 14 cells: the characters '0' to '5'.
TexturePtr digitMap() {
    return std::make_shared<Texture>("t_digits.png", 33, 28, std::vector<uint32_t>(33 * 28, 0xffffffffu));
}

}  // namespace

TEST(LabelAtlas, SizeCountsEveryCharacterButOnlyMappedOnesDraw) {
    auto label = LabelAtlas::createWithTexture("05 7", digitMap(), 11, 14, '0');
    EXPECT_EQ(label->string(), "05 7");
    EXPECT_EQ(label->contentSize(), Size(44, 14));
    EXPECT_EQ(label->cellIndex('5'), 5);
    EXPECT_EQ(label->cellIndex('6'), -1);  // past the last cell
    EXPECT_EQ(label->cellIndex('/'), -1);  // before the first

    label->setAnchorPoint({0.f, 0.5f});
    label->setPosition(100, 50);
    uitest::RecordingCanvas canvas;
    label->draw(canvas, label->nodeToWorldTransform());
    ASSERT_EQ(canvas.calls.size(), 1u);
    const auto& v = canvas.calls[0].vertices;
    ASSERT_EQ(v.size(), 12u);  // '0' and '5'; the space and '7' keep their cells empty
    EXPECT_EQ(v[0].pos, Vec2(100, 43));  // '0' lower left
    EXPECT_EQ(v[5].pos, Vec2(111, 57));  // '0' upper right
    EXPECT_EQ(v[6].pos, Vec2(111, 43));  // '5' starts one cell further
    // '5' is cell (column 2, row 1): u from 2/3, v from 0.5 (top) to 1 (bottom).
    EXPECT_FLOAT_EQ(v[6].u, 22.f / 33.f);
    EXPECT_FLOAT_EQ(v[6].v, 1.f);
    EXPECT_FLOAT_EQ(v[11].u, 1.f);
    EXPECT_FLOAT_EQ(v[11].v, 0.5f);
}

TEST(LabelAtlas, SetStringResizesAndTintApplies) {
    auto label = LabelAtlas::createWithTexture("0", digitMap(), 11, 14, '0');
    label->setString("012");
    EXPECT_EQ(label->contentSize(), Size(33, 14));
    label->setString("");
    EXPECT_EQ(label->contentSize(), Size(0, 14));
    label->setString("1");
    label->setColor({10, 20, 30});
    label->setOpacity(128);
    uitest::RecordingCanvas canvas;
    label->draw(canvas, Affine::identity());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].color, (Color4B{10, 20, 30, 128}));
}

TEST(LabelAtlas, MissingPictureKeepsSizeAndDrawsNothing) {
    auto label = LabelAtlas::create("123", "no/such/font.png", 15, 19, 47);
    EXPECT_EQ(label->contentSize(), Size(45, 19));
    uitest::RecordingCanvas canvas;
    label->draw(canvas, Affine::identity());
    EXPECT_TRUE(canvas.calls.empty());
}
