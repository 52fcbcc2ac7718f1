#include "game/player/PowerUps.h"

#include <array>

namespace {

constexpr std::array<POWER_UP, 8> kPowerUps{{
    // kind               lifetime  per bonus  interval  bullet              speed   damage
    {ITEM_FIREDEFAULT,    10.f,     0.f,       0.f,      BULLET_01,          0.f,    0.f},  // main gun at level 2
    {ITEM_FIREBALL,       10.f,     0.f,       0.4f,     BULLET_FIREBALL,    600.f,  20.f},
    {ITEM_IRONCURTAIN,    10.f,     0.25f,     0.f,      BULLET_01,          0.f,    0.f},  // no damage taken
    {ITEM_SHIELDTAKEN,    10.f,     0.25f,     0.f,      BULLET_01,          0.f,    0.f},  // reflects shots
    {ITEM_TRACKROCKET,    0.f,      0.f,       1.0f,     BULLET_TRACKROCKET, 700.f,  200.f},
    {ITEM_SUPERGUN,       10.f,     0.f,       0.05f,    BULLET_SUPERGUN,    1000.f, 10.f},
    {ITEM_WINGMAN,        13.f,     0.f,       0.2f,     BULLET_01,          700.f,  30.f},  // per wingman
    {ITEM_SIDEBULLET,     10.f,     0.f,       0.2f,     BULLET_01,          700.f,  100.f}, // one each way
}};

}  // namespace

const POWER_UP* powerUp(ITEM_KINDS kind) {
    for (const POWER_UP& p : kPowerUps)
        if (p.kind == kind) return &p;
    return nullptr;
}
