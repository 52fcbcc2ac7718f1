#include "engine/render/FrameRecord.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/RasterCanvas.h"
#include "engine/render/Renderer.h"

using engine::Canvas;
using engine::Color4B;
using engine::FrameRecord;
using engine::Rect;
using engine::Texture;
using engine::Vertex;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

std::shared_ptr<Texture> pictureOf(uint32_t rgba) {
    return std::make_shared<Texture>("p.png", 4, 4, std::vector<uint32_t>(16, rgba));
}

// A sprite's two triangles over a square at (x, y), 100 points wide.
void drawSquare(Canvas& c, const Texture* t, float x, float y, Color4B color = kWhite) {
    const Vertex v[6] = {{{x, y}, 0, 1},       {{x + 100, y}, 1, 1},       {{x + 100, y + 100}, 1, 0},
                         {{x, y}, 0, 1},       {{x + 100, y + 100}, 1, 0}, {{x, y + 100}, 0, 0}};
    c.drawTriangles(t, v, 6, color);
}

}  // namespace

// Drawn through a record, a frame has the very pixels it has drawn directly.
TEST(FrameRecord, DrawsWhatWasRecordedInOrder) {
    auto t = pictureOf(0xff0000ffu);
    const auto frame = [&](Canvas& c) {
        c.fillRect(Rect(0, 0, 480, 800), Color4B{0, 0, 255, 255});
        drawSquare(c, t.get(), 10, 10);
        c.setClip(Rect(0, 0, 200, 200));
        c.beginGroup();
        drawSquare(c, nullptr, 50, 50, Color4B{0, 255, 0, 128});
        const Vertex whole[6] = {{{0, 0}, 0, 1},     {{480, 0}, 1, 1},   {{480, 800}, 1, 0},
                                 {{0, 0}, 0, 1},     {{480, 800}, 1, 0}, {{0, 800}, 0, 0}};
        c.endGroup(whole, 6);
        c.setClip(Rect());
    };
    engine::RasterCanvas direct(120, 200), replayed(120, 200);
    frame(direct);
    FrameRecord record;
    frame(record);
    record.drawOnto(replayed);
    EXPECT_EQ(std::memcmp(direct.pixels(), replayed.pixels(), 120 * 200 * 4), 0);
}

// A frame looks like the one shown only when every call, every position and
// every picture's pixels are the same as when that one was drawn.
TEST(FrameRecord, LooksLikeTheShownFrameOnlyWhenNothingChanged) {
    auto t = pictureOf(0xff0000ffu);
    auto other = pictureOf(0xff0000ffu);
    struct Case {
        const char* what;
        std::function<void(Canvas&)> next;
        bool same;
    } cases[] = {
        {"the same calls", [&](Canvas& c) { drawSquare(c, t.get(), 10, 10); c.fillRect(Rect(0, 0, 5, 5), kWhite); }, true},
        {"moved a hair", [&](Canvas& c) { drawSquare(c, t.get(), 10.0001f, 10); c.fillRect(Rect(0, 0, 5, 5), kWhite); }, false},
        {"another tint", [&](Canvas& c) { drawSquare(c, t.get(), 10, 10, {255, 255, 255, 254}); c.fillRect(Rect(0, 0, 5, 5), kWhite); }, false},
        {"another picture alike", [&](Canvas& c) { drawSquare(c, other.get(), 10, 10); c.fillRect(Rect(0, 0, 5, 5), kWhite); }, false},
        {"a bigger fill", [&](Canvas& c) { drawSquare(c, t.get(), 10, 10); c.fillRect(Rect(0, 0, 6, 5), kWhite); }, false},
        {"a clip more", [&](Canvas& c) { drawSquare(c, t.get(), 10, 10); c.setClip(Rect(0, 0, 5, 5)); c.fillRect(Rect(0, 0, 5, 5), kWhite); }, false},
        {"one call less", [&](Canvas& c) { drawSquare(c, t.get(), 10, 10); }, false},
    };
    engine::RasterCanvas canvas(48, 80);
    for (const Case& c : cases) {
        FrameRecord shown, next;
        drawSquare(shown, t.get(), 10, 10);
        shown.fillRect(Rect(0, 0, 5, 5), kWhite);
        shown.drawOnto(canvas);
        c.next(next);
        EXPECT_EQ(next.looksLike(shown), c.same) << c.what;
    }
    // The same texture with new pixels is another picture.
    FrameRecord shown, next;
    drawSquare(shown, t.get(), 10, 10);
    shown.drawOnto(canvas);
    t->replacePixels(4, 4, std::vector<uint32_t>(16, 0xff00ff00u));
    drawSquare(next, t.get(), 10, 10);
    EXPECT_FALSE(next.looksLike(shown));
}

// The window's own surface is drawn and shown again only when the frame
// differs from the one it holds, or when the window's size changed.
TEST(FrameRecord, WindowSurfaceIsRedrawnOnlyWhenTheFrameChanges) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto r = engine::Renderer::createWindowed("test", 120, 200, false, engine::Renderer::Drawing::Rasteriser);
    if (!r) GTEST_SKIP() << "no video driver";
    SDL_Window* window = SDL_GetWindowFromID(r->windowId());
    auto t = pictureOf(0xff0000ffu);
    // Draws a frame with the square at x over a spoilt surface; whether the surface was drawn again.
    const auto redrawn = [&](float x) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 0));
        drawSquare(r->beginFrame(), t.get(), x, 10);
        r->endFrame();
        s = SDL_GetWindowSurface(window);
        Uint8 red = 0, green = 0, blue = 0;
        SDL_GetRGB(*static_cast<const Uint32*>(s->pixels), s->format, &red, &green, &blue);
        return green != 255;
    };
    EXPECT_TRUE(redrawn(10));
    EXPECT_FALSE(redrawn(10));
    EXPECT_TRUE(redrawn(11));
    EXPECT_FALSE(redrawn(11));
    r->onSurfaceResized(120, 200);
    EXPECT_TRUE(redrawn(11));
    r->onSurfaceRecreated();
    EXPECT_TRUE(redrawn(11));
}
