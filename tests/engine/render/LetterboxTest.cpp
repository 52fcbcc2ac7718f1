#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

using engine::letterbox;

TEST(Letterbox, CentresTheLargestPictureOfTheLogicalShape) {
    struct Case {
        int w, h, x, y, width, height;
    } cases[] = {
        {480, 800, 0, 0, 480, 800},       // the shape itself
        {960, 1600, 0, 0, 960, 1600},     // the same shape at twice the density
        {900, 700, 240, 0, 420, 700},     // wide: bars left and right
        {480, 1000, 0, 100, 480, 800},    // tall: bars above and below
        {481, 800, 0, 0, 480, 800},       // one pixel wider: the odd column is a bar
        {1, 1, 0, 0, 0, 1},               // too small for a whole column: nothing shown
        {0, 800, 0, 0, 0, 0},
        {480, -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const engine::PixelRect r = letterbox(c.w, c.h);
        EXPECT_EQ(r.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.height) << c.w << "x" << c.h;
    }
}
