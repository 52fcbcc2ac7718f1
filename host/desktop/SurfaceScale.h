#pragma once
// A window's size in points (as mouse events and the renderer use them)
// against its drawable surface in pixels (as the game is given it, the way a
// phone reports its surface). On a high-density display the two differ.

namespace skybolt {

struct SurfaceScale {
    int windowWidth = 480, windowHeight = 800;    // points
    int pixelWidth = 480, pixelHeight = 800;      // the drawable surface
};

}  // namespace skybolt
