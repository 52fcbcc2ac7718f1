#include "engine/render/Letterbox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Renderer.h"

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

// A window of another shape shows the whole logical screen centred, with
// black bars, on both drawing routes (SDL's software renderer standing in
// for a GPU on the accelerated one).
TEST(Letterbox, WindowShowsTheWholePictureBetweenBars) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    for (auto drawing : {engine::Renderer::Drawing::Rasteriser, engine::Renderer::Drawing::Accelerated}) {
        auto r = engine::Renderer::createWindowed("test", 300, 200, false, drawing);
        if (!r) GTEST_SKIP() << "no video driver";
        r->setLetterbox(true);
        engine::Canvas& c = r->beginFrame();
        c.fillRect(engine::Rect(0, 0, 480, 800), engine::Color4B{255, 255, 255, 255});
        c.fillRect(engine::Rect(0, 0, 480, 400), engine::Color4B{255, 0, 0, 255});  // the lower half red
        r->endFrame();
        SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(r->windowId()));
        ASSERT_TRUE(shown);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_TRUE(rgba);
        const auto pixel = [&](int x, int y) {
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            return (p[0] << 16) | (p[1] << 8) | p[2];
        };
        // 200 high: a 120 x 200 picture from x = 90 to 209.
        EXPECT_EQ(pixel(89, 100), 0x000000) << int(drawing);
        EXPECT_EQ(pixel(90, 50), 0xffffff) << int(drawing);
        EXPECT_EQ(pixel(209, 150), 0xff0000) << int(drawing);
        EXPECT_EQ(pixel(210, 100), 0x000000) << int(drawing);
        SDL_FreeSurface(rgba);
    }
}
