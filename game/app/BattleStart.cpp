/*
 * Holds one optional battle request for the whole process and copies a level's record into the
 * global state. Reading the request does not clear it, so it stays until setStartBattle replaces
 * it.
 */
#include "game/app/BattleStart.h"

#include "game/state/CGlobalData.h"
#include "game/state/LevelRules.h"

namespace skybolt {
namespace {
std::optional<BattleStart>& pending() {
    static std::optional<BattleStart> start;
    return start;
}
}  // namespace

void setStartBattle(std::optional<BattleStart> start) { pending() = start; }

std::optional<BattleStart> startBattle() { return pending(); }

void selectBattle(int level, int plane) {
    CGlobalData* g = CGlobalData::getSingleton();
    g->setSelectedPlayerID(unsigned(plane));
    const unsigned index = unsigned(levelIndex(level));
    // A negative index wraps to a huge unsigned value, so this one test rejects both ends; the
    // plane set above stays selected.
    if (index >= g->levelData.size()) return;
    const LEVEL_DATA& record = g->levelData[index];
    g->levelNumber = record.levelNumber;
    g->levelName = record.name;
    g->mapSpeed = record.mapSpeed;
    g->bossTime = record.bossTime;
}

}  // namespace skybolt
