/*
 * Exercises the frame packer and the sheet writer. Layouts from packFrames go through
 * expectValidLayout, which judges them by spacing rules alone, so a test need not know where a
 * frame landed. composeSheet and plistText get rectangles placed by hand, so their results don't
 * depend on the packer.
 */
#include <gtest/gtest.h>

#include <random>

#include "tools/assetc/Packer.h"
#include "tools/assetc/SheetWriter.h"

using namespace assetc;

namespace {

// Frames must keep kPadding pixels between each other and their extrusion inside the sheet.
void expectValidLayout(const std::vector<FrameSize>& sizes, const PackResult& r) {
    // Ends this helper before it can index past a short result. Result a must belong to input a,
    // so the packer has to keep the input order.
    ASSERT_EQ(r.rects.size(), sizes.size());
    for (size_t a = 0; a < r.rects.size(); ++a) {
        const PackRect& p = r.rects[a];
        EXPECT_EQ(p.w, sizes[a].w);
        EXPECT_EQ(p.h, sizes[a].h);
        EXPECT_GE(p.x, kExtrusion);
        EXPECT_GE(p.y, kExtrusion);
        EXPECT_LE(p.x + p.w + kExtrusion, r.width);
        EXPECT_LE(p.y + p.h + kExtrusion, r.height);
        for (size_t b = a + 1; b < r.rects.size(); ++b) {
            const PackRect& q = r.rects[b];
            bool apart = p.x + p.w + kPadding <= q.x || q.x + q.w + kPadding <= p.x ||
                         p.y + p.h + kPadding <= q.y || q.y + q.h + kPadding <= p.y;
            EXPECT_TRUE(apart) << "frames " << a << " and " << b << " are closer than the padding";
        }
    }
}

TEST(Packer, PacksWithoutOverlapInTheSmallestSheet) {
    // A fixed seed and the generator's raw output give the same 120 sizes on every run, each side
    // from 1 to 60.
    std::mt19937 rng(7);
    std::vector<FrameSize> sizes;
    for (int k = 0; k < 120; ++k) sizes.push_back({int(rng() % 60) + 1, int(rng() % 60) + 1});
    auto r = packFrames(sizes);
    ASSERT_TRUE(r);
    expectValidLayout(sizes, *r);
    EXPECT_GE((long long)r->width * r->height, paddedArea(sizes));
    // Cut to the frames: some frame's border touches the right and the bottom edge.
    int right = 0, bottom = 0;
    for (const PackRect& p : r->rects) {
        right = std::max(right, p.x + p.w + kPadding / 2);
        bottom = std::max(bottom, p.y + p.h + kPadding / 2);
    }
    EXPECT_EQ(r->width, right);
    EXPECT_EQ(r->height, bottom);
}

// Each frame needs two pixels beyond its own size, so 62 fills 64 and 63 makes 65; two of 62 side
// by side need 128. No frames still give a 64 by 64 sheet.
TEST(Packer, ChoosesSizeByShape) {
    struct Case {
        std::vector<FrameSize> sizes;
        int width, height;
    } cases[] = {
        {{{10, 10}}, 12, 12},      // the frame and its border, nothing more
        {{{62, 62}}, 64, 64},      // exactly fills 64 with its padding
        {{{63, 10}}, 65, 12},
        {{{10, 100}}, 12, 102},
        {{{62, 62}, {62, 62}}, 128, 64},
        {{}, 64, 64},
    };
    for (const Case& c : cases) {
        auto r = packFrames(c.sizes);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->width, c.width);
        EXPECT_EQ(r->height, c.height);
        expectValidLayout(c.sizes, *r);
    }
}

// 2047 needs 2049 with its border and is refused, so four 1000-pixel frames can only sit two by
// two, 2004 pixels a side, and a fifth has no room.
TEST(Packer, RefusesWhatCannotFit) {
    EXPECT_FALSE(packFrames({{2047, 10}}));
    EXPECT_FALSE(packFrames(std::vector<FrameSize>(5, {1000, 1000})));
    EXPECT_TRUE(packFrames(std::vector<FrameSize>(4, {1000, 1000})));
}

// Red covers columns 1 and 2 with its extrusion in 0 and 3; blue covers 5 with its extrusion in 4
// and 6, so column 8 must stay transparent.
TEST(Packer, ExtrudesEdgesAndLeavesTheGapClear) {
    Image red(2, 2), blue(1, 1);
    for (int k = 0; k < 4; ++k) std::copy_n("\xff\x00\x00\xff", 4, red.rgba.data() + k * 4);
    std::copy_n("\x00\x00\xff\x80", 4, blue.rgba.data());
    Image sheet = composeSheet(64, 64, {{"R", &red, {1, 1, 2, 2}}, {"B", &blue, {5, 1, 1, 1}}});
    EXPECT_EQ(sheet.at(0, 0)[0], 0xff);  // corner extrusion
    EXPECT_EQ(sheet.at(3, 3)[3], 0xff);
    EXPECT_EQ(sheet.at(4, 1)[2], 0xff);  // blue's left extrusion
    EXPECT_EQ(sheet.at(4, 1)[3], 0x80);
    EXPECT_EQ(sheet.at(8, 1)[3], 0);     // beyond blue's right extrusion
    EXPECT_EQ(sheet.at(1, 5)[3], 0);
}

// Width and height come from the rectangle, not the image: the 1 by 1 image placed as 5 by 6 is
// written as 5 by 6.
TEST(SheetWriter, WritesThePropertyListInNameOrder) {
    Image one(1, 1);
    std::string text = plistText("My.png", 64, 128,
                                 {{"b&c.png", &one, {3, 4, 5, 6}}, {"a.png", &one, {1, 1, 1, 1}}});
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<sheet texture=\"My.png\" width=\"64\" height=\"128\">\n"
              "  <frame name=\"a.png\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>\n"
              "  <frame name=\"b&amp;c.png\" x=\"3\" y=\"4\" w=\"5\" h=\"6\"/>\n"
              "</sheet>");
}

}  // namespace
