#pragma once
// The end of a fighting boss as the player sees it, the moment it goes after
// its last chain of blasts: one large blast over the whole wreck with two
// more beside it, a white flash of the screen, a short shake, then burning
// fragments thrown outwards. Drawing only (see game/rules/BattleEffects.h):
// the boss is removed, and the level goes on, exactly as without it.

namespace engine {
class Node;
}

void showBossFinale(const engine::Node& boss);
