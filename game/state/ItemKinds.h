#pragma once
// Pickup and power-up kinds; ITEM_NONE means "no item" (or "pick one at
// random" when a pickup is created with it).

enum ITEM_KINDS : int {
    ITEM_NONE = 0,
    ITEM_HP = 1,
    ITEM_FIREDEFAULT = 2,
    ITEM_FIREBALL = 3,
    ITEM_IRONCURTAIN = 4,
    ITEM_SHIELDTAKEN = 5,
    ITEM_TRACKROCKET = 6,
    ITEM_SUPERGUN = 7,
    ITEM_LIFE = 8,
    ITEM_WINGMAN = 9,
    ITEM_SIDEBULLET = 10,
};
