/*
 * Turns a boss number into a new boss node by calling the matching class's createBoss; only CBoss
 * is told which kind to build. Callers must check for null before adding the node, since unlisted
 * numbers yield no boss.
 */
#include "game/bosses/BossFactory.h"

#include "game/bosses/CBoss.h"
#include "game/bosses/CBossFive.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CBossSix.h"
#include "game/bosses/CBossThree.h"
#include "game/bosses/CBossTwo.h"
#include "game/state/BossKinds.h"

std::shared_ptr<engine::Node> createBossByNumber(int boss) {
    switch (boss) {
    case BOSS_01: return CBoss::createBoss(BOSS_01);
    case BOSS_02: return CBossTwo::createBoss();
    case BOSS_03: return CBossThree::createBoss();
    case BOSS_04: return CBossFour::createBoss();
    case BOSS_05: return CBossFive::createBoss();
    case BOSS_06: return CBossSix::createBoss();
    case BOSS_07: return CBossSeven::createBoss();
    default: return nullptr;
    }
}
