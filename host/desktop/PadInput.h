#pragma once
// The gamepad, through SDL's game-controller interface and its built-in
// mapping database: the first connected pad is used; when it goes, the next
// connected one takes over. Buttons become controls, the left stick a
// vector with y up.

#include <SDL.h>

#include <functional>
#include <optional>

#include "host/desktop/Controls.h"

namespace skybolt {

std::optional<Control> padControl(SDL_GameControllerButton button);
// An axis reading (-32768..32767) as -1..1.
float padAxis(Sint16 value);

class PadInput {
public:
    struct Handlers {
        std::function<void(Control)> press;
        std::function<void(Control)> release;
        std::function<void(float x, float y)> stick;  // y up
        std::function<void()> lost;                   // the pad in use went away
    };

    PadInput() = default;
    ~PadInput();
    PadInput(const PadInput&) = delete;
    PadInput& operator=(const PadInput&) = delete;

    // Starts SDL's game-controller subsystem; false (and no pads) when it cannot.
    bool start();
    // Takes the pad events out of a polled event; false for other events.
    bool handle(const SDL_Event& event, const Handlers& handlers);
    bool hasPad() const { return pad_ != nullptr; }

private:
    void openFirst();
    void close();

    bool started_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID id_ = -1;
    float x_ = 0.f, y_ = 0.f;
};

}  // namespace skybolt
