/*
 * Adds a random fighter to the boss's parent layer whenever the interval timer fires. The drawn
 * kind and path fill the FLY_DATA that CEnemySprite is built from, and the same kind is then
 * counted in CGlobalData.
 */
#include "game/bosses/BossEscorts.h"

#include "engine/core/Node.h"
#include "game/enemies/CEnemySprite.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"
#include "game/state/Random.h"

namespace {
constexpr int kEscortKinds = 4;      // ENEMY_FIGHTER_01 ... ENEMY_FIGHTER_04
constexpr int kEscortAttitudes = 15;  // the scripted paths 0-14
}  // namespace

void BossEscorts::update(float dt, engine::Node& boss) {
    if (!timer_.tick(dt)) return;
    std::shared_ptr<engine::Node> layer = boss.parent();
    if (!layer) return;
    CGlobalData* g = CGlobalData::getSingleton();
    const auto kind = static_cast<ENEMY_KINDS>(randomInt(kEscortKinds));
    const int attitude = randomInt(kEscortAttitudes);
    FLY_DATA data;
    data.attitude = attitude;
    // The start point is looked up from the attitude just drawn, so point and path belong
    // together.
    data.point = g->getPosByFlyAttitude(static_cast<FLYING_ATTITUDE>(attitude));
    data.time = kScriptTime;
    data.kind = kind;
    layer->addChild(CEnemySprite::createEnemy(kind, data, WEAPON_SINGLE), ZOrder::Enemy);
    g->addAirScore(kind);
}
