#pragma once
// Enemy aircraft kinds and their firing behaviours. Plain enumerations so
// that the kinds index the content tables and counters directly.

enum ENEMY_KINDS : int {
    ENEMY_FIGHTER_01 = 0,
    ENEMY_FIGHTER_02 = 1,
    ENEMY_FIGHTER_03 = 2,
    ENEMY_FIGHTER_04 = 3,
    ENEMY_HELI_01 = 4,
    ENEMY_HELI_02 = 5,
    ENEMY_MINELAYER = 6,
    ENEMY_GUNSHIP = 7,
    ENEMY_MINE = 8,
};

enum ENEMY_WEAPON : int {
    WEAPON_SINGLE = 0,  // at most one aimed shot
    WEAPON_NONE = 1,    // never fires
    WEAPON_FAN = 2,     // one fan of ten bullets
    WEAPON_MINES = 3,   // drops mines while crossing
    WEAPON_REPEAT = 4,  // an aimed shot on every firing tick
};
