#pragma once
// The main gun's volleys: what each of the six planes fires at each power
// level. A shot's offsets are in units of its own bullet's picture size, so
// a larger picture spreads the same pattern wider.

#include <array>

#include "game/projectiles/BulletData.h"
#include "game/state/ContentTables.h"

struct GUN_SHOT {
    BULLET_KINDS kind = BULLET_01;  // picture and set-up
    BULLET_DATA data;               // damage filled in from the plane's attack
    float offsetX = 0.f;            // x = plane x + offsetX * bullet width
    float offsetY = 0.f;            // y = plane y + offsetY * bullet height
};

struct VOLLEY {
    static constexpr int kMaxShots = 6;
    std::array<GUN_SHOT, kMaxShots> shots{};
    int count = 0;
};

inline constexpr int kMaxPowerLevel = 2;

// One volley of `plane` at `powerLevel` (0-2); plane kind 4 sweeps with the
// gun's age. Kinds outside the six planes fire the spread gun.
VOLLEY mainGunVolley(int plane, int powerLevel, int attack, float age);
