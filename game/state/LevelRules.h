#pragma once
// Every rule that hangs on the level number, in one place. Levels are
// numbered 1-8: the seven campaign levels, then the endless level, whose
// waves and random boss repeat until the last life is lost. The menus, the
// unlock records and setLevelID count by level index, the number less one.

#include "game/state/BossKinds.h"

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastCampaignLevel = 7;  // a won last level ends the campaign: back to the main menu
inline constexpr int kEndlessLevel = 8;
inline constexpr int kCampaignLevelCount = kLastCampaignLevel;
inline constexpr int kLevelCount = kEndlessLevel;  // the campaign and the endless level

constexpr int levelIndex(int level) { return level - kFirstLevel; }
constexpr int levelOfIndex(int index) { return index + kFirstLevel; }
constexpr bool isLevel(int level) { return level >= kFirstLevel && level <= kLevelCount; }
constexpr bool isCampaignLevel(int level) { return level >= kFirstLevel && level <= kLastCampaignLevel; }

// setLevelID from this index on (after finishing level 4, 5 or 6) with the
// newest plane opens the next plane.
inline constexpr int kPlaneUnlockFromIndex = 4;

// The four ground maps repeat along the campaign (the endless level draws one).
inline constexpr int kMapCount = 4;
constexpr int campaignMap(int level) { return (level - kFirstLevel) % kMapCount + 1; }
// The levels over the first map (1 and 5) end on the airport's runway; the
// others end with the plane flying off the top, past an airport left unseen.
constexpr bool endsOnRunway(int level) { return level % kMapCount == 1; }

// Every level but the fourth has ground units in its script.
inline constexpr int kLevelWithoutGround = 4;
constexpr bool hasGroundUnits(int level) { return level != kLevelWithoutGround; }

// Which boss may be hit, as a BOSS_KINDS value, 0 for none. Bullets and the
// super bomb differ by design:
// - a player bullet hits the boss of its level (2-7) and, in the endless
//   level, the boss the wave drew (`endlessBoss`, 2-7);
// - the bomb hits a campaign level's own boss (2-7) only, never the endless
//   wave's, and boss seven's drones only in level 7, where bullets hit them
//   in any level.
// Boss one's commando wave is hit by neither as a boss.
constexpr int bulletBossKind(int level, int endlessBoss) {
    const int n = level == kEndlessLevel ? endlessBoss : level;
    return n >= BOSS_02 && n <= BOSS_07 ? n : 0;
}
constexpr int bombBossKind(int level) { return level >= BOSS_02 && level <= BOSS_07 ? level : 0; }
constexpr bool bombHitsDrones(int level) { return level == BOSS_07; }
