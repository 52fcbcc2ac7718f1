#pragma once
// Ground-unit kinds. Kinds pair up for the result counters (kind / 2).

enum ARMY_KINDS : int {
    ARMY_TANK_01 = 0,
    ARMY_TANK_02 = 1,
    ARMY_TANK_03 = 2,
    ARMY_TANK_04 = 3,
    ARMY_TANK_05 = 4,
    ARMY_TANK_06 = 5,
    ARMY_TANK_07 = 6,
    ARMY_TANK_08 = 7,
};
