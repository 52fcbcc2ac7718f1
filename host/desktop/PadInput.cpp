/*
 * Turns SDL controller events into calls on the caller's handlers while holding at most one open
 * pad. start() must succeed before events can arrive; it opens a pad at once, and handle() then
 * follows pads coming and going. Button and axis events pass only if their instance id equals id_,
 * so a second pad stays silent. handle() also returns true for pad events it drops, so the caller
 * need not look at them further.
 */
#include "host/desktop/PadInput.h"

#include <algorithm>
#include <cstdio>

namespace skybolt {

std::optional<Control> padControl(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Control::PadSouth;
    case SDL_CONTROLLER_BUTTON_X: return Control::PadWest;
    case SDL_CONTROLLER_BUTTON_B: return Control::PadEast;
    case SDL_CONTROLLER_BUTTON_START: return Control::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Control::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Control::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Control::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Control::PadDown;
    default: return std::nullopt;
    }
}

// Sint16 reaches one further below zero than above: -32768 / 32767 is about -1.00003, which the
// clamp brings back to -1.
float padAxis(Sint16 value) { return std::clamp(float(value) / 32767.f, -1.f, 1.f); }

PadInput::~PadInput() {
    // The pad has to be closed while the subsystem it came from is still running.
    close();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool PadInput::start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "skybolt: no gamepad support (%s)\n", SDL_GetError());
        return false;
    }
    started_ = true;
    openFirst();  // pads already plugged in also arrive as "added" events
    return true;
}

void PadInput::openFirst() {
    // With a pad already open, the "added" event of another one changes nothing.
    if (pad_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if ((pad_ = SDL_GameControllerOpen(i))) {
            // The loop index is only a position in the device list; button, axis and removal
            // events carry the instance id, so that is what gets kept.
            id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
            return;
        }
    }
}

void PadInput::close() {
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    id_ = -1;
    x_ = y_ = 0.f;
}

bool PadInput::handle(const SDL_Event& e, const Handlers& h) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        openFirst();
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (e.cdevice.which == id_) {
            // close() comes first so that openFirst() gets past its guard, and so that hasPad() is
            // already false inside lost().
            close();
            if (h.lost) h.lost();
            openFirst();
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (e.cbutton.which != id_) return true;
        const std::optional<Control> c = padControl(SDL_GameControllerButton(e.cbutton.button));
        if (!c) return true;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            if (h.press) h.press(*c);
        } else if (h.release) {
            h.release(*c);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which != id_) return true;
        // An event carries one axis only, so the other keeps its last value in x_ or y_ and the
        // handler gets the full vector.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) x_ = padAxis(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) y_ = -padAxis(e.caxis.value);  // SDL's y is down
        else return true;
        if (h.stick) h.stick(x_, y_);
        return true;
    default: return false;
    }
}

}  // namespace skybolt
