#pragma once
// One scripted spawn of the air script (FLY_DATA) or the ground script
// (LAND_DATA). The battle consumes both lists from the front against its
// script clock.

#include <vector>

#include "engine/core/Geometry.h"

struct FLY_DATA {
    int attitude = 0;    // FLYING_ATTITUDE
    engine::Vec2 point;  // start point
    float time = 0.f;    // seconds on the script clock
    int kind = 0;        // ENEMY_KINDS
};

struct LAND_DATA {
    engine::Vec2 point;
    float time = 0.f;
    int kind = 0;  // ARMY_KINDS
};

// Appends the air script to `out`. Every fighter group draws its attitude,
// then (for ATTITUDE_DOWN) its start x, in group order.
void buildAirScript(std::vector<FLY_DATA>& out);
// Appends the ground script to `out`; draws its nine kinds first, in order.
void buildGroundScript(std::vector<LAND_DATA>& out);
