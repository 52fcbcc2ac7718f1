#pragma once
// A window's points against its drawable pixels. On a high-density display
// SDL reports the mouse in window points while the picture has more pixels;
// the game is given the surface in pixels (as a phone reports it), so every
// mouse position is scaled by the same ratio before it becomes a touch. The
// picture fills only its letterbox in the surface: the game is given the
// picture's size, and the mouse is taken from the picture's corner.

#include "engine/core/Geometry.h"
#include "engine/render/Letterbox.h"

namespace skybolt {

struct SurfaceScale {
    int windowWidth = 480, windowHeight = 800;    // points, as mouse events use
    int pixelWidth = 480, pixelHeight = 800;      // the drawable surface
    engine::PixelRect picture{0, 0, 480, 800};     // where the game's picture is, in surface pixels

    // A mouse position in window points to surface pixels.
    engine::Vec2 toPixels(float x, float y) const {
        const float sx = windowWidth > 0 ? float(pixelWidth) / float(windowWidth) : 1.f;
        const float sy = windowHeight > 0 ? float(pixelHeight) / float(windowHeight) : 1.f;
        return {x * sx, y * sy};
    }
    // A mouse position in window points to pixels from the picture's top-left corner.
    engine::Vec2 toPicture(float x, float y) const {
        const engine::Vec2 p = toPixels(x, y);
        return {p.x - float(picture.x), p.y - float(picture.y)};
    }
};

}  // namespace skybolt
