#include "game/battle/CGameLayer.h"

// The one place where the battle creates its enemies. Each factory returns
// the new node (the caller adds it at its z-order and counts the spawn), or
// null when nothing is to be added.
//
// Until the enemy aircraft, helicopters, ground units and bosses exist, the
// scripts are consumed and counted as appeared but create nothing here:
//   air kinds 0-3  CEnemySprite::createEnemy(kind, entry, WEAPON_SINGLE)
//             4-5  CHelicopterSprite::createHeli(kind, entry)
//             6    CEnemySprite::createEnemy(kind, entry, WEAPON_MINES)
//             7    CEnemySprite::createEnemy(kind, entry, WEAPON_REPEAT)
//             8+   nothing
//   ground         CArmySprite::createArmy(kind, entry)
//   boss 1         CBoss::createBoss(BOSS_01); 2-7 CBossTwo ... CBossSeven::createBoss()

engine::NodePtr CGameLayer::createAirEnemy(const FLY_DATA& entry) {
    (void)entry;
    return nullptr;
}

engine::NodePtr CGameLayer::createGroundEnemy(const LAND_DATA& entry) {
    (void)entry;
    return nullptr;
}

engine::NodePtr CGameLayer::createBoss(int boss) {
    (void)boss;
    return nullptr;
}
