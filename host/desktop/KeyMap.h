#pragma once
// Which control a keyboard key is. F11 and Alt+Enter belong to the window
// (full screen) and are not game input; F2 switches the autopilot.

#include <SDL.h>

#include <optional>

#include "host/desktop/Controls.h"

namespace skybolt {

struct KeyMeaning {
    std::optional<Control> control;
    bool toggleFullscreen = false;
    bool toggleAutopilot = false;  // F2: the autopilot takes the plane, or gives it back
};

KeyMeaning keyMeaning(SDL_Keycode key, Uint16 modifiers);

}  // namespace skybolt
