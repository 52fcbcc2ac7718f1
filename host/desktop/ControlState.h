#pragma once
// The held keys, pad buttons and stick, turned into the game's inputs: a
// press fires its action at once (bomb, hold item, back key, menu choose,
// carousel turn); held directions steer before every step. Keys and d-pad
// add up to one of eight directions; a stick pushed past its dead zone
// steers along its own angle and overrides them.

#include <array>

#include "engine/core/Geometry.h"
#include "host/desktop/Controls.h"

namespace skybolt {

// Where the inputs go: the library's entry points in the host, a recorder in tests.
class ControlSink {
public:
    virtual ~ControlSink() = default;
    virtual void hostAction(int action) = 0;  // a HostAction of game/app/NativeEntry.h
    virtual void backKey() = 0;
    virtual void steer(engine::Vec2 direction) = 0;
};

class ControlState {
public:
    static constexpr float kStickDeadZone = 0.25f;
    // A stick turns a carousel once when pushed past kStickTurn, and again
    // only after it came back under kStickRest.
    static constexpr float kStickTurn = 0.6f;
    static constexpr float kStickRest = 0.3f;

    explicit ControlState(ControlSink& sink) : sink_(sink) {}

    // Repeated presses of a held control are ignored.
    void press(Control control);
    void release(Control control);
    // The left stick, each axis -1..1, y up.
    void stick(float x, float y);
    // The pad went away: its buttons and stick are released.
    void releasePad();
    // Before each step: the held direction, then one zero when it ends.
    void beforeStep();

    // Unit vector or zero.
    engine::Vec2 direction() const;
    bool isHeld(Control control) const { return held_[int(control)]; }
    engine::Vec2 stickPosition() const { return stick_; }

private:
    ControlSink& sink_;
    std::array<bool, kControlCount> held_{};
    engine::Vec2 stick_;
    bool stickTurned_ = false;   // across
    bool stickTurnedY_ = false;  // up or down
    bool steering_ = false;
};

}  // namespace skybolt
