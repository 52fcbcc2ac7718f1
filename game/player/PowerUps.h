#pragma once
// The plane's timed power-ups as one table: how long each runs, how often its
// weapon fires, and the bullet, speed and base damage of each shot. Where
// and in which direction a weapon fires is the plane's own (CPlayerSpriteItems.cpp).

#include "game/projectiles/BulletData.h"
#include "game/state/ItemKinds.h"

struct POWER_UP {
    ITEM_KINDS kind = ITEM_NONE;
    float lifetime = 0.f;          // seconds; 0: until the rockets run out
    float lifetimePerBonus = 0.f;  // seconds added per bonus point of the plane
    float interval = 0.f;          // seconds between shots; 0: no weapon of its own
    BULLET_KINDS bullet = BULLET_01;
    float speed = 0.f;
    float damage = 0.f;            // each bonus point adds 5 %, cut to a whole number
};

inline constexpr float kPowerUpDamageBonusRate = 0.05f;

// The row of `kind`, or null for a kind that is no timed power-up (health, life, none).
const POWER_UP* powerUp(ITEM_KINDS kind);

// One running power-up of the plane: its clock and the time since its last shot.
struct RUNNING_POWER_UP {
    ITEM_KINDS kind = ITEM_NONE;  // ITEM_NONE once it has ended, until the list drops it
    float timer = 0.f;
    float sinceShot = 0.f;        // starts at the interval: a new weapon fires on its first frame
};
