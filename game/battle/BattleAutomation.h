#pragma once
// Switches for tests and automation that hold across battles, since a script
// sets them before the battle opens. Never reachable from the game's input.

namespace BattleAutomation {

// The player's plane takes no damage and is never destroyed.
void setInvincible(bool on);
bool invincible();

}  // namespace BattleAutomation
