#pragma once
// A window's points against its drawable pixels. On a high-density display
// SDL reports the mouse in window points while the picture has more pixels;
// the game is given the surface in pixels (as a phone reports it), so every
// mouse position is scaled by the same ratio before it becomes a touch.

#include "engine/core/Geometry.h"

namespace skybolt {

struct SurfaceScale {
    int windowWidth = 480, windowHeight = 800;    // points, as mouse events use
    int pixelWidth = 480, pixelHeight = 800;      // the drawable surface

    // A mouse position in window points to surface pixels.
    engine::Vec2 toPixels(float x, float y) const {
        const float sx = windowWidth > 0 ? float(pixelWidth) / float(windowWidth) : 1.f;
        const float sy = windowHeight > 0 ? float(pixelHeight) / float(windowHeight) : 1.f;
        return {x * sx, y * sy};
    }
};

}  // namespace skybolt
