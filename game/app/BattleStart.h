#pragma once
// Opening a battle straight from the start scene (automation, quick play):
// the start scene then opens that level with that plane instead of the main
// menu.

#include <optional>

namespace skybolt {

struct BattleStart {
    int level = 1;  // 1-8
    int plane = 0;  // plane index 0-5
};

void setStartBattle(std::optional<BattleStart> start);
std::optional<BattleStart> startBattle();

// The global state as the plane and level screens leave it: the plane
// selected and the level's record copied. The stored profile is left as it
// is: nothing is unlocked by opening a level this way.
void selectBattle(int level, int plane);

}  // namespace skybolt
