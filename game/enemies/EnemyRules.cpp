/*
 * Builds and places the extras around an enemy aircraft or ground unit: shadow, shots, blast,
 * rating pop-ups and pickup. Callers pass in the node that is to hold the new sprite, and a
 * z-order constant then sets its layer. A rocket is an ordinary enemy shot with its data filled in
 * here, so both take the same path to the parent. Only the drop rule remembers anything between
 * calls: its last drop time sits in the global data, which makes the quiet spell common to all
 * enemies.
 */
#include "game/enemies/EnemyRules.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "game/player/CItemSprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/AimAngle.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CAssess.h"
#include "game/rules/CBattleField.h"
#include "game/state/CGlobalData.h"
#include "game/state/Random.h"

namespace {
constexpr int kDropQuietSeconds = 5;
constexpr double kDropChance = 0.6;
constexpr float kShadowScale = 0.8f;
constexpr float kRocketSpeed = 200.f;
constexpr double kSecondRatingChance = 0.5;  // kill rating 1 above it, 0 otherwise
}  // namespace

namespace enemy_rules {

// The comparisons are strict, so a centre exactly on an edge is outside. With a window 800 high
// and a strip of 60, a centre at y 739 counts and one at 740 does not.
bool isInPlayArea(const engine::Rect& box, engine::Size win, float hudStrip) {
    return box.midX() > 0.f && box.midX() < win.width && box.midY() > 0.f && box.midY() < win.height - hudStrip;
}

// The shadow is a sibling of the caster, not its child, so it does not move along by itself:
// followShadow has to run again after each move, and removeShadow when the caster goes.
std::shared_ptr<engine::Sprite> addShadow(const engine::Node& caster, const std::string& frame, float width) {
    engine::NodePtr parent = caster.parent();
    if (!parent) return nullptr;
    auto shadow = engine::Sprite::createWithFrameName(frame);
    followShadow(*shadow, caster, width);
    shadow->setScale(kShadowScale);
    parent->addChild(shadow, ZOrder::Shadow);
    return shadow;
}

void followShadow(engine::Sprite& shadow, const engine::Node& caster, float width) {
    // The offset starts at the corner of the box: an origin of (100, 300) and a width of 38 put
    // the shadow at (138, 300).
    shadow.setPosition(caster.boundingBox().origin + engine::Vec2{width, 0.f});
    shadow.setRotation(caster.rotation());
}

void removeShadow(std::weak_ptr<engine::Sprite>& shadow) {
    if (auto s = shadow.lock()) s->removeFromParent(true);
    shadow.reset();
}

std::shared_ptr<CPlayerSprite> rammedPlayer(const engine::Node& object) {
    auto player = battlePlayer(object);
    if (!player || player->isDead() || !player->boundingBox().intersectsRect(object.boundingBox())) return nullptr;
    return player;
}

float noseDownHeading(engine::Vec2 from, engine::Vec2 to) { return headingOf(to - from) + 180.f; }

void showKillPopups(engine::Node& parent, engine::Vec2 at, int secondKind, float bodyHeight) {
    const int rating = randomUnit() > kSecondRatingChance ? 1 : 0;
    parent.addChild(CAssess::createAssess({rating, at}), ZOrder::Assess);
    parent.addChild(CAssess::createAssess({secondKind, at + engine::Vec2{0.f, bodyHeight * 0.5f}}), ZOrder::Assess);
}

// The frames play on the holder itself, so whatever removes the holder belongs in `then`, not
// after this call.
void runExplosion(engine::Sprite& holder, std::string_view prefix, float frameDelay, std::function<void()> then) {
    auto blast = engine::Animation::fromPattern(prefix, 2, frameDelay, true);
    holder.runAction(engine::Sequence::create(engine::Animate::create(std::move(blast)),
                                              engine::CallFunc::create(std::move(then))));
}

void fireEnemyBullet(engine::Node& parent, const BULLET_DATA& data, BULLET_KINDS kind, engine::Vec2 at) {
    auto bullet = CBullet::createBullet(Tag::EnemyBullet, data, kind);
    bullet->setPosition(at);
    parent.addChild(bullet, ZOrder::EnemyBullet);
}

void fireEnemyRocket(engine::Node& parent, engine::Vec2 direction, int attack, engine::Vec2 at) {
    BULLET_DATA rocket;
    rocket.mode = BULLET_TRACKROCKET;
    rocket.speed = kRocketSpeed;
    rocket.direction = direction;
    rocket.damage = 2 * attack;
    fireEnemyBullet(parent, rocket, BULLET_TRACKROCKET, at);
}

void dropItemChance(engine::Node& parent, engine::Vec2 at) {
    CGlobalData* g = CGlobalData::getSingleton();
    // The cast drops the fraction, so 5.9 seconds count as 5 and are still quiet; the first drop
    // comes at 6. The absolute value below matters when the clock has gone back: a last drop at 90
    // and a clock at 0 give -90, which passes instead of blocking drops until the clock catches
    // up.
    const int quiet = int(g->battleClock - g->lastDropTime);
    if (std::abs(quiet) <= kDropQuietSeconds || randomUnit() >= kDropChance) return;
    // Stamped only when a pickup really drops. A failed roll leaves the old time, so the next kill
    // may roll at once.
    g->lastDropTime = g->battleClock;
    auto item = CItemSprite::createItem(ITEM_NONE);
    item->setPosition(at);
    parent.addChild(item, ZOrder::Item);
}

}  // namespace enemy_rules
