#pragma once
// The description of one shot and the fourteen bullet kinds. A kind value
// chooses a bullet's picture and set-up (createBullet's argument) and, as the
// data's mode, its motion; callers usually pass the same value for both.

#include "engine/core/Geometry.h"

enum BULLET_KINDS : int {
    BULLET_01 = 0,              // plain, straight
    BULLET_02 = 1,              // plain, straight
    BULLET_03 = 2,              // plain, straight, spins
    BULLET_04 = 3,              // plain, straight, spins
    BULLET_FIREBALL = 4,        // animated, straight
    BULLET_TRACKROCKET = 5,     // animated, homing rocket
    BULLET_SUPERGUN = 6,        // animated, straight
    BULLET_LASER = 7,           // animated, turned to its direction, straight
    BULLET_THUNDERBALL = 8,     // animated, homes for its first 4 s
    BULLET_10 = 9,              // plain, straight
    BULLET_SINBALL_RIGHT = 10,  // sine wave, first swing to +x, spins
    BULLET_SINBALL_LEFT = 11,   // sine wave, first swing to -x, spins
    BULLET_CRESCENT_RIGHT = 12, // drifts to +x ever faster, spins fast
    BULLET_CRESCENT_LEFT = 13,  // drifts to -x ever faster, spins fast
};

struct BULLET_DATA {
    int mode = BULLET_01;          // motion (a BULLET_KINDS value)
    float speed = 900.f;           // points per second along direction
    engine::Vec2 direction{0.f, 1.f};  // unit vector; (0, 1) is straight up
    int damage = 10;               // passed to the target's underAttack
    float amplitude = 0.f;         // sine amplitude (modes 10, 11) or drift factor (12, 13)
};
