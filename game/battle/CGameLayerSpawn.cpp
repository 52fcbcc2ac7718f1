#include "game/battle/CGameLayer.h"

#include "game/bosses/BossFactory.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"

// The one place where the battle creates its enemies. Each factory returns
// the new node (the caller adds it at its z-order and counts the spawn), or
// null when nothing is to be added (an air kind outside the table).

engine::NodePtr CGameLayer::createAirEnemy(const FLY_DATA& entry) {
    const auto kind = ENEMY_KINDS(entry.kind);
    switch (entry.kind) {
    case ENEMY_FIGHTER_01:
    case ENEMY_FIGHTER_02:
    case ENEMY_FIGHTER_03:
    case ENEMY_FIGHTER_04: return CEnemySprite::createEnemy(kind, entry, WEAPON_SINGLE);
    case ENEMY_HELI_01:
    case ENEMY_HELI_02: return CHelicopterSprite::createHeli(kind, entry);
    case ENEMY_MINELAYER: return CEnemySprite::createEnemy(kind, entry, WEAPON_MINES);
    case ENEMY_GUNSHIP: return CEnemySprite::createEnemy(kind, entry, WEAPON_REPEAT);
    default: return nullptr;
    }
}

engine::NodePtr CGameLayer::createGroundEnemy(const LAND_DATA& entry) {
    return CArmySprite::createArmy(ARMY_KINDS(entry.kind), entry);
}

// Boss one is the commando wave (CBoss::createBoss(BOSS_01)); two to seven
// are CBossTwo ... CBossSeven::createBoss().
engine::NodePtr CGameLayer::createBoss(int boss) { return createBossByNumber(boss); }
