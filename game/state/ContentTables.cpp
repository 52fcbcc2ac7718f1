/*
 * Builds the content tables and answers lookups by kind. The build functions return fresh vectors
 * of fixed records; the getDataByKind overloads search the members playerData, enemyData and
 * armyData and return a copy, so the adjustments for upgrades, difficulty and level never reach
 * the stored rows. Start points for flight attitudes come from a switch instead of a table.
 */
#include "game/state/ContentTables.h"

#include <cmath>

#include "game/state/EnemyKinds.h"
#include "game/state/CGlobalData.h"
#include "game/state/LevelRules.h"
#include "game/state/Random.h"

std::vector<LEVEL_DATA> buildLevelTable() {
    std::vector<LEVEL_DATA> levels;
    for (int i = 0; i < kLevelCount; ++i) levels.push_back({levelOfIndex(i), std::string(), 110.f, 120.f});
    return levels;
}

std::vector<PLAYER_DATA> buildPlayerTable() {
    std::vector<PLAYER_DATA> planes;
    for (int k = PLAYER_PLANE_01; k <= PLAYER_PLANE_06; ++k)
        planes.push_back({k, 0, 1, 0, 750, 0, 5, 0, 100, k + 1});
    return planes;
}

std::vector<ENEMY_DATA> buildEnemyTable() {
    // Rows are filled by position in ENEMY_DATA order: kind, picture, spare, score, speed, hp,
    // attack. The picture number does not follow the kind, as the helicopters use 7 and 8 while
    // the minelayer uses 5.
    return {
        {ENEMY_FIGHTER_01, 1, 0, 50, 500.f, 10, 13},
        {ENEMY_FIGHTER_02, 2, 0, 50, 500.f, 10, 13},
        {ENEMY_FIGHTER_03, 3, 0, 50, 500.f, 10, 13},
        {ENEMY_FIGHTER_04, 4, 0, 50, 500.f, 10, 13},
        {ENEMY_HELI_01, 7, 0, 100, 200.f, 450, 13},
        {ENEMY_HELI_02, 8, 0, 100, 200.f, 200, 13},
        {ENEMY_MINELAYER, 5, 0, 100, 50.f, 150, 13},
        {ENEMY_GUNSHIP, 6, 0, 130, 150.f, 400, 27},
        {ENEMY_MINE, 9, 0, 50, 60.f, 66, 20},
    };
}

std::vector<ARMY_DATA> buildArmyTable() {
    std::vector<ARMY_DATA> units;
    // The speed of 110 equals mapSpeed in the level table.
    for (int k = 0; k < 8; ++k) units.push_back({k, k + 1, 100, 110.f, {0.f, -1.f}, 200, 13});
    return units;
}

engine::Vec2 posByFlyAttitude(int attitude) {
    switch (attitude) {
    case ATTITUDE_DOWN: {
        // Rounding to float could land on 360 itself for r just below 1.
        float x = static_cast<float>(120.0 + 240.0 * randomUnit());
        if (x >= 360.f) x = std::nextafter(360.f, 0.f);
        return {x, 730.f};
    }
    case ATTITUDE_ACROSS_RIGHT: return {-100.f, 565.f};
    case ATTITUDE_ACROSS_LEFT: return {580.f, 565.f};
    case ATTITUDE_DIAGONAL_RIGHT: return {0.f, 730.f};
    case ATTITUDE_DIAGONAL_LEFT: return {480.f, 730.f};
    // Several arcs share a start point (05 and 07, 06 and 08, 09 and 10), so a point alone does
    // not tell the attitude.
    case ATTITUDE_ARC_05: return {-100.f, 365.f};
    case ATTITUDE_ARC_06: return {580.f, 365.f};
    case ATTITUDE_ARC_07: return {-100.f, 365.f};
    case ATTITUDE_ARC_08: return {580.f, 365.f};
    case ATTITUDE_ARC_09: return {240.f, 730.f};
    case ATTITUDE_ARC_10: return {240.f, 730.f};
    case ATTITUDE_ARC_11: return {-100.f, 0.f};
    case ATTITUDE_ARC_12: return {580.f, 0.f};
    case ATTITUDE_ARC_13: return {580.f, 730.f};
    case ATTITUDE_ARC_14: return {-100.f, 730.f};
    default: return {0.f, 0.f};
    }
}

// The lookups below round through float at every step, so that e.g. a
// 10-point fighter in level 3 gets int(10 * 1.4f) = 14 hit points.

PLAYER_DATA CGlobalData::getDataByKind(PLAYER_KINDS kind) const {
    // An unknown kind leaves the zero defaults, to which the upgrade levels are still added.
    PLAYER_DATA d;
    for (const PLAYER_DATA& p : playerData) {
        if (p.kind == kind) {
            d = p;
            break;
        }
    }
    const float perLevel = 450.f * 0.05f;  // 22.5 points per second per speed level
    const float speed = static_cast<float>(d.speed) + static_cast<float>(speedLevel) * perLevel;
    // The cast drops the fraction: a base of 750 at speed level 1 gives 772.5, stored as 772.
    d.speed = static_cast<int>(speed);
    d.armor += armorLevel;
    d.attack += attackLevel;
    d.bonus = bonusLevel;
    const float hp = static_cast<float>(d.hp);
    // Difficulty 1 takes half the hit points, 100 becoming 50; difficulty 0 takes none.
    const float lost = hp * 0.5f * difficulty;
    d.hp = static_cast<int>(hp - lost);
    return d;
}

ENEMY_DATA CGlobalData::getDataByKind(ENEMY_KINDS kind) const {
    ENEMY_DATA d;
    for (const ENEMY_DATA& e : enemyData) {
        if (e.kind == kind) {
            d = e;
            break;
        }
    }
    // Level 1 has factor 1 and level 6 has 2, so a 450-point helicopter gets 900 there. Score,
    // speed and attack stay as in the table.
    const float factor = static_cast<float>(levelIndex(levelNumber)) * 0.2f + 1.f;
    const float hp = static_cast<float>(d.hp) * factor;
    d.hp = static_cast<int>(hp);
    return d;
}

ARMY_DATA CGlobalData::getDataByKind(ARMY_KINDS kind) const {
    for (const ARMY_DATA& a : armyData)
        if (a.kind == kind) return a;
    ARMY_DATA none;
    // Set explicitly, so an unknown kind stands still.
    none.direction = {0.f, 0.f};
    return none;
}

engine::Vec2 CGlobalData::getPosByFlyAttitude(FLYING_ATTITUDE attitude) const {
    return posByFlyAttitude(attitude);
}
