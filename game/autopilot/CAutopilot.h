#pragma once
// The autopilot: flies the player's plane as a player would, through the
// battle layer's own inputs: a finger held on the layer and dragged (the
// plane flies 75 points above it), or the tilt when the "Gravity" option
// steers by tilt; the super-bomb button; and a double tap (or, without the
// "Double" option, the hold-item key) for the held power-up.
// Before every step it looks at the battle as the screen shows it
// (BattleView), chooses a course (FlightPlanner) and moves the finger. It
// keeps no randomness and reads no clock, so the same battle and seed give
// the same flight.

#include <memory>

#include "engine/core/Geometry.h"
#include "game/autopilot/BattleView.h"
#include "game/autopilot/FlightPlanner.h"

class CGameLayer;
class CPlayerSprite;

class CAutopilot {
public:
    // Looks at `layer` after the last step and gives this step's input.
    // Does nothing while the game is paused or the plane cannot be steered.
    void fly(CGameLayer& layer, float dt);
    // Lifts the finger, if it is down on the layer it flew last.
    void letGo();

    const FlightPlan& lastPlan() const { return plan_; }
    bool fingerDown() const { return down_; }
    engine::Vec2 finger() const { return finger_; }

private:
    void moveFinger(CGameLayer& layer, engine::Vec2 to);
    void lift(CGameLayer& layer);
    void useHoldItem(CGameLayer& layer);
    void tilt(CGameLayer& layer, const CPlayerSprite& plane, float dt);

    std::weak_ptr<CGameLayer> layer_;
    BattleView view_;
    FlightPlanner planner_;
    FlightPlan plan_;
    bool down_ = false;
    engine::Vec2 finger_;
    int tapFrames_ = 0;  // frames left with the finger up before the second tap
};
