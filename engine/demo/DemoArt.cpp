/*
 * Paints pictures into a pixel buffer in memory and wraps them as textures. Canvas32 collects the
 * pixels through set and rect, then take hands them to a Texture, which ends the painting. The
 * shapes share one sheet and are registered as frames by addFrame; the digit map is returned to
 * the caller as a plain texture.
 */
#include "engine/demo/DemoArt.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"

namespace engine::demo {

namespace {

// The casts to 32 bits come before the shifts, so an alpha of 255 does not overflow a signed int.
// For example, rgba(230, 60, 40) gives 0xff283ce6.
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Memory order R, G, B, A on a little-endian word.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

class Canvas32 {
public:
    // Pixels start as 0, fully transparent, so whatever is not painted stays see-through.
    Canvas32(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h), 0u) {}
    void set(int x, int y, uint32_t c) {
        // Clips to the canvas; without the x test, a pixel past the right edge would land in the
        // next row.
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = c;
    }
    void rect(int x, int y, int w, int h, uint32_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, c);
    }
    std::vector<uint32_t> take() { return std::move(px_); }

private:
    int w_, h_;
    std::vector<uint32_t> px_;
};

void addFrame(const TexturePtr& tex, const char* name, int x, int y, int w, int h) {
    auto f = std::make_shared<SpriteFrame>();
    f->name = name;
    f->texture = tex;
    f->x = x;
    f->y = y;
    f->width = w;
    f->height = h;
    SpriteFrameCache::shared().addFrame(f);
}

// 3 x 5 glyphs, one row of three bits per line, top line first.
constexpr uint16_t kGlyphs[10] = {
    0b111101101101111, 0b010110010010111, 0b111001111100111, 0b111001111001111, 0b101101111001001,
    0b111100111001111, 0b111100111101111, 0b111001001001001, 0b111101111101111, 0b111101111001111,
};

}  // namespace

void registerDemoFrames() {
    // Sheet 256 x 96: three shapes on the first row, buttons and bar below.
    Canvas32 c(256, 96);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The centre of pixels 0 to 31 is 15.5, which keeps both shapes symmetrical. Corner
            // (0, 0) has a squared distance of 480.5, above the ball's 240.25, and stays
            // transparent.
            const float dx = float(x) - 15.5f, dy = float(y) - 15.5f;
            if (dx * dx + dy * dy <= 15.5f * 15.5f) c.set(x, y, rgba(230, 60, 40));       // ball
            if (std::fabs(dx) + std::fabs(dy) <= 15.5f) c.set(64 + x, y, rgba(250, 210, 40));  // diamond
        }
    // Painting overwrites without blending, so the outer rectangle goes first and the inset one
    // leaves a rim: 4 pixels on the box, 3 on the buttons.
    c.rect(32, 0, 32, 32, rgba(40, 90, 220));  // box
    c.rect(36, 4, 24, 24, rgba(90, 150, 250));
    c.rect(0, 32, 120, 40, rgba(30, 120, 50));  // button
    c.rect(3, 35, 114, 34, rgba(60, 180, 80));
    c.rect(120, 32, 120, 40, rgba(60, 180, 80));  // button, pressed
    c.rect(123, 35, 114, 34, rgba(140, 230, 150));
    c.rect(0, 72, 200, 16, rgba(240, 160, 30));   // bar
    c.rect(0, 72, 200, 2, rgba(255, 230, 160));

    auto tex = std::make_shared<Texture>("demo/sheet.png", 256, 96, c.take());
    // These rectangles repeat the coordinates painted above; a shape that moves must change in
    // both places.
    addFrame(tex, "demo_ball.png", 0, 0, 32, 32);
    addFrame(tex, "demo_box.png", 32, 0, 32, 32);
    addFrame(tex, "demo_diamond.png", 64, 0, 32, 32);
    addFrame(tex, "demo_button.png", 0, 32, 120, 40);
    addFrame(tex, "demo_button_on.png", 120, 32, 120, 40);
    addFrame(tex, "demo_bar.png", 0, 72, 200, 16);
}

TexturePtr makeDigitMap() {
    Canvas32 c(kDigitWidth * 10, kDigitHeight);
    const uint32_t ink = rgba(255, 255, 255);
    // Bit 14 is a glyph's top left dot and bit 0 its bottom right. For digit 1, row 0 is 010: only
    // column 1 is set, through bit 13, and fills 3 x 3 pixels from x = 12 + 1 + 3 = 16, y = 1.
    for (int d = 0; d < 10; ++d)
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kGlyphs[d] >> (14 - (row * 3 + col)) & 1u)
                    c.rect(d * kDigitWidth + 1 + col * 3, 1 + row * 3, 3, 3, ink);
    return std::make_shared<Texture>("demo/digits.png", kDigitWidth * 10, kDigitHeight, c.take());
}

}  // namespace engine::demo
