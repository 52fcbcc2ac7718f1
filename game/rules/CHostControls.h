#pragma once
// What a desktop host's keyboard and gamepad ask of the running screen. The
// layer of a scene implements it; the native entry points find the running
// scene's layer that does and forward each call to it. Every call has a
// default that does nothing, so a screen takes only what it understands.
//
// Calls arrive on the game thread between frames, also while the director is
// paused. Touches, tilt and the back key keep their own paths.

#include "engine/core/Geometry.h"

class CHostControls {
public:
    virtual ~CHostControls() = default;

    // Once before every 1/60-s step while a direction is held: a unit vector
    // (x right, y up) the plane should fly along at its own speed; once more
    // with zero when the last direction is released. While the game is paused
    // only the zero arrives.
    virtual void steer(engine::Vec2 direction) { (void)direction; }
    // As the super-bomb button would.
    virtual void fireSuperBomb() {}
    // Uses the held power-up, as the double tap would (whatever the "Double" option).
    virtual void useHoldItem() {}
    // The window lost the keyboard focus: a battle opens its pause menu.
    virtual void focusLost() {}
    // A carousel turns left or right; "choose" takes the screen's main action.
    virtual void menuLeft() {}
    virtual void menuRight() {}
    virtual void menuChoose() {}
};
