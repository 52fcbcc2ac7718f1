#pragma once
// Chooses where the plane should fly next: a set of candidate courses around
// the plane (stay, and every heading at the full and half reach of a short
// horizon), each flown forward against the threats moving at their seen
// velocities. A course that would be hit costs far more than any other
// concern; among safe courses the pilot keeps clear of crowds, collects
// pickups, lines up under a target and stays low on the screen. Ties go to the
// first candidate, so the same picture always gives the same course.

#include <vector>

#include "engine/core/Geometry.h"
#include "game/autopilot/BattleView.h"

struct FlightPlan {
    engine::Vec2 destination;  // where the plane should fly (its target point)
    bool threatened = false;   // every course is hit within the horizon
    int nearShots = 0;         // enemy shots within the danger radius
    int enemiesUp = 0;         // enemy aircraft and helicopters that can be hit
    bool bossUp = false;
};

class FlightPlanner {
public:
    // `plane` is the plane's centre, `size` its hit box, `speed` in points per second.
    FlightPlan plan(engine::Vec2 plane, engine::Size size, float speed, const std::vector<Sighting>& seen) const;

private:
    float courseCost(engine::Vec2 plane, engine::Vec2 to, engine::Size size, float speed,
                     const std::vector<const Sighting*>& threats, bool& hit) const;
};

// The point inside the pilot's flying box nearest to p.
engine::Vec2 clampToFlyingBox(engine::Vec2 p);
