#pragma once
// The attract demo: after 30 s of play time without input on the main menu,
// a battle of a level the player has unlocked opens with the selected plane,
// flown by the autopilot, with a "DEMO" caption. Any tap, key or the back key
// gives the main menu back (and is not passed on). A demo never writes the
// store: it goes back to the menu when the plane starts its landing or when
// the last plane is shot down, before any result is counted, and after
// kLongestDemo seconds at most.

namespace skybolt::AttractDemo {

inline constexpr float kIdleSeconds = 30.f;
inline constexpr float kLongestDemo = 100.f;

// Input arrived from the player. True when a demo was running: it ends, and
// the input must not be passed on.
bool onInput();
// Before each step of `dt` seconds: counts the idle time, starts a demo, or
// ends a demo that is done.
void beforeStep(float dt);
bool isRunning();
void reset();

}  // namespace skybolt::AttractDemo
