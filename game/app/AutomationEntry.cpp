// The automation entry points of NativeEntry.h that reach into the battle.

#include <memory>

#include "game/app/BattleStart.h"
#include "game/app/NativeEntry.h"
#include "game/app/PilotSeat.h"
#include "game/battle/BattleAutomation.h"
#include "game/battle/CGameLayer.h"

namespace skybolt {

// A level of zero or below clears the chosen start, and plane is then ignored.
void nativeStartBattle(int level, int plane) {
    if (level <= 0) setStartBattle(std::nullopt);
    else setStartBattle(BattleStart{level, plane});
}

// BattleAutomation gets the flag even when no battle runs; a battle already running is told
// directly as well.
void nativeSetInvincible(bool on) {
    BattleAutomation::setInvincible(on);
    if (auto battle = runningBattleLayer()) battle->setInvincible(on);
}

// Does nothing when no battle is running.
void nativeGiveItem(int kind) {
    if (auto battle = runningBattleLayer()) battle->giveItem(kind);
}

void nativeSetBombGauge(float percent) {
    if (auto battle = runningBattleLayer()) battle->setBombGauge(percent);
}

}  // namespace skybolt
