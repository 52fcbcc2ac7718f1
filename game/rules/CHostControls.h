#pragma once
// What a desktop host's keyboard and gamepad ask of the running screen. A
// screen's layer implements it and takes the controls as it enters the
// running scene (takeHostControls from its onEnter); the native entry points
// forward each call to current(). Every call has a default that does
// nothing, so a screen takes only what it understands.
//
// Calls arrive on the game thread between frames, also while the director is
// paused. Touches, tilt and the back key keep their own paths.

#include "engine/core/Geometry.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class Node;
}

class CHostControls {
public:
    virtual ~CHostControls() = default;

    // Once before every 1/60-s step while a direction is held: a unit vector
    // (x right, y up) the plane should fly along at its own speed; once more
    // with zero when the last direction is released. While the game is paused
    // only the zero arrives.
    virtual void steer(engine::Vec2 direction) { (void)direction; }
    // As the super-bomb button would.
    virtual void pressBombButton() {}
    // Uses the held power-up, as the double tap would (whatever the "Double" option).
    virtual void useHoldItem() {}
    // The window lost the keyboard focus: a battle opens its pause menu.
    virtual void focusLost() {}
    // The focus (engine/ui/MenuFocus) moves to the nearest button that way;
    // "choose" presses the focused button. A screen may turn a carousel instead.
    virtual void menuLeft() { moveFocus({-1.f, 0.f}); }
    virtual void menuRight() { moveFocus({1.f, 0.f}); }
    virtual void menuUp() { moveFocus({0.f, 1.f}); }
    virtual void menuDown() { moveFocus({0.f, -1.f}); }
    virtual void menuChoose();

    // Whether the screen's buttons take the keyboard focus now (a battle's only
    // while paused or on its result).
    virtual bool takesMenuFocus() const { return true; }
    // The button the focus starts on, and returns to when its button goes.
    virtual engine::MenuItemPtr naturalFocus() const { return nullptr; }
    // The focused button after giving the focus its start where it has none;
    // null where the screen takes no focus or has no button.
    engine::MenuItemPtr refreshFocus() const;

    // The screen that took the controls last, while it is still in the
    // running scene; null otherwise (a screen without controls runs).
    static CHostControls* current();

protected:
    // From the layer's onEnter: this screen takes the host's controls.
    void takeHostControls(engine::Node& screen);
    void moveFocus(engine::Vec2 direction);
};
