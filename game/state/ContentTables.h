#pragma once
// The game's numbers for planes, enemy aircraft, ground units and levels,
// and the flight attitudes with their start points. The tables are built once
// when the global state is created and then only read.

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

enum PLAYER_KINDS : int {
    PLAYER_PLANE_01 = 0,
    PLAYER_PLANE_02 = 1,
    PLAYER_PLANE_03 = 2,
    PLAYER_PLANE_04 = 3,
    PLAYER_PLANE_05 = 4,
    PLAYER_PLANE_06 = 5,
};

enum FLYING_ATTITUDE : int {
    ATTITUDE_DOWN = 0,
    ATTITUDE_ACROSS_RIGHT = 1,
    ATTITUDE_ACROSS_LEFT = 2,
    ATTITUDE_DIAGONAL_RIGHT = 3,
    ATTITUDE_DIAGONAL_LEFT = 4,
    ATTITUDE_ARC_05 = 5,
    ATTITUDE_ARC_06 = 6,
    ATTITUDE_ARC_07 = 7,
    ATTITUDE_ARC_08 = 8,
    ATTITUDE_ARC_09 = 9,
    ATTITUDE_ARC_10 = 10,
    ATTITUDE_ARC_11 = 11,
    ATTITUDE_ARC_12 = 12,
    ATTITUDE_ARC_13 = 13,
    ATTITUDE_ARC_14 = 14,
    // These have no start point of their own: the script or the spawner gives it.
    ATTITUDE_HOLD = 15,
    ATTITUDE_HELI = 16,
    ATTITUDE_MINELAYER = 17,
    ATTITUDE_MINE = 18,
    ATTITUDE_GUNSHIP = 19,
};

struct PLAYER_DATA {
    int kind = 0;  // PLAYER_KINDS
    int spare1 = 0;  // the three spare fields are carried but never read
    int spare2 = 0;
    int spare3 = 0;
    int speed = 0;  // points per second
    int armor = 0;
    int attack = 0;
    int bonus = 0;
    int hp = 0;
    int picture = 0;
};

struct ENEMY_DATA {
    int kind = 0;  // ENEMY_KINDS
    int picture = 0;
    int spare = 0;  // carried but never read
    int score = 0;
    float speed = 0.f;  // points per second
    int hp = 0;
    int attack = 0;
};

struct ARMY_DATA {
    int kind = 0;  // ARMY_KINDS
    int picture = 0;
    int score = 0;
    float speed = 0.f;  // points per second
    engine::Vec2 direction;
    int hp = 0;
    int attack = 0;
};

struct LEVEL_DATA {
    int levelNumber = 0;  // 1-7 campaign, 8 endless
    std::string name;     // always empty
    float mapSpeed = 0.f; // points per second
    float bossTime = 0.f; // seconds of script clock before the boss comes
};

// The fixed records, each list in kind order.
std::vector<LEVEL_DATA> buildLevelTable();
std::vector<PLAYER_DATA> buildPlayerTable();
std::vector<ENEMY_DATA> buildEnemyTable();
std::vector<ARMY_DATA> buildArmyTable();

// Start point of a flight attitude; draws one random number for
// ATTITUDE_DOWN only, and gives (0, 0) for attitudes 15 and above.
engine::Vec2 posByFlyAttitude(int attitude);
