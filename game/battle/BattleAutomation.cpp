/*
 * Keeps one process-wide flag, off at start, that outlives single battles.
 */
#include "game/battle/BattleAutomation.h"

namespace BattleAutomation {
namespace {
bool invincibleOn = false;
}

void setInvincible(bool on) { invincibleOn = on; }
bool invincible() { return invincibleOn; }

}  // namespace BattleAutomation
