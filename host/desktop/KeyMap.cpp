/*
 * A stateless lookup that turns one SDL key and its modifiers into a control, a full-screen
 * toggle, an autopilot toggle or nothing.
 */
#include "host/desktop/KeyMap.h"

namespace skybolt {

KeyMeaning keyMeaning(SDL_Keycode key, Uint16 modifiers) {
    KeyMeaning m;
    switch (key) {
    case SDLK_LEFT: m.control = Control::Left; break;
    case SDLK_RIGHT: m.control = Control::Right; break;
    case SDLK_UP: m.control = Control::Up; break;
    case SDLK_DOWN: m.control = Control::Down; break;
    case SDLK_w: m.control = Control::W; break;
    case SDLK_a: m.control = Control::A; break;
    case SDLK_s: m.control = Control::S; break;
    case SDLK_d: m.control = Control::D; break;
    case SDLK_SPACE: m.control = Control::Space; break;
    // Both Shift keys give the same control, so the result cannot tell which one was used.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: m.control = Control::Shift; break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: m.control = Control::Escape; break;
    case SDLK_BACKSPACE: m.control = Control::Backspace; break;
    case SDLK_p: m.control = Control::P; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // KMOD_ALT matches either Alt key; control then stays empty, so the shortcut carries no
        // Enter.
        if (modifiers & KMOD_ALT) m.toggleFullscreen = true;
        else m.control = Control::Enter;
        break;
    case SDLK_F11: m.toggleFullscreen = true; break;
    case SDLK_F2: m.toggleAutopilot = true; break;
    // Unmapped keys leave control empty, so test it before reading.
    default: break;
    }
    return m;
}

}  // namespace skybolt
