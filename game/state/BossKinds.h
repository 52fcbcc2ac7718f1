#pragma once
// The boss of each level, numbered like the level that owns it.

enum BOSS_KINDS : int {
    BOSS_01 = 1,  // the commando wave
    BOSS_02 = 2,
    BOSS_03 = 3,
    BOSS_04 = 4,
    BOSS_05 = 5,
    BOSS_06 = 6,
    BOSS_07 = 7,
};
