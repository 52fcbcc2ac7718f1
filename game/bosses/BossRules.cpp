/*
 * Collects the steps that bosses share: music cues, ending the fight, firing, and finding
 * positions on the layer. A shot starts as a BULLET_DATA from bossShot and becomes a CBullet
 * tagged as an enemy bullet on the layer. Rings and rockets go through fireBossBullet, while the
 * laser is built separately because its picture must be turned too. Directions come from the two
 * rotation helpers.
 */
#include "game/bosses/BossRules.h"

#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/CBattleField.h"
#include "game/state/CGlobalData.h"
#include "game/state/LevelRules.h"
#include "game/state/Music.h"

namespace {
constexpr float kDeathShrink = 0.5f, kDeathShrinkTime = 10.f;
constexpr float kRemovalDelay = 1.f;
constexpr float kRocketSpeed = 250.f;
}  // namespace

void bossStopsLevelMusic() { Music::stopBackgroundMusic(false); }
void bossWarning() { Music::playWarnEffect(); }
void bossStartsMusic() { Music::playBoss_1_BgMusic(); }

void finishBossFight() {
    CGlobalData* g = CGlobalData::getSingleton();
    // The endless level has no victory to record, so its data is reset instead of levelWon being
    // set.
    if (g->levelNumber == kEndlessLevel) g->resetEndlessData();
    else g->levelWon = true;
}

void leaveBattle(engine::Node& boss) {
    // This may release the boss's last owner, so the reference must not be used afterwards; the
    // next call works on global state only.
    boss.removeFromParent(true);
    finishBossFight();
}

void shrinkWhileDying(engine::Node& boss) { boss.runAction(engine::ScaleTo::create(kDeathShrinkTime, kDeathShrink)); }

void hideThenRemove(engine::Node& boss, std::function<void()> remove) {
    // The boss stays on the layer unseen for 1 s, so it still exists to run the delayed callback.
    boss.setVisible(false);
    boss.runAction(engine::Sequence::create(engine::DelayTime::create(kRemovalDelay),
                                            engine::CallFunc::create(std::move(remove))));
}

BULLET_DATA bossShot(float speed, engine::Vec2 direction, int damage, int mode) {
    BULLET_DATA d;
    d.mode = mode;
    d.speed = speed;
    d.direction = direction;
    d.damage = damage;
    d.amplitude = 0.f;
    return d;
}

void fireBossBullet(engine::Node& layer, BULLET_KINDS kind, const BULLET_DATA& data, engine::Vec2 at, int z) {
    auto bullet = CBullet::createBullet(Tag::EnemyBullet, data, kind);
    bullet->setPosition(at);
    layer.addChild(bullet, z);
}

// The first bullet goes straight up and the rest follow clockwise. With a step of 30, bullet 3
// flies right, along (1, 0), and twelve bullets close the circle.
void fireBossRing(engine::Node& layer, engine::Vec2 at, int bullets, float step, float speed, int damage, int z) {
    for (int i = 0; i < bullets; ++i)
        fireBossBullet(layer, BULLET_03, bossShot(speed, rotatedClockwise({0.f, 1.f}, float(i) * step), damage), at, z);
}

void fireBossRocket(engine::Node& layer, engine::Vec2 at, engine::Vec2 heading, int damage) {
    fireBossBullet(layer, BULLET_TRACKROCKET, bossShot(kRocketSpeed, heading, damage, BULLET_TRACKROCKET), at,
                   ZOrder::Enemy);
}

// A turn of 0 points down, and one angle sets the direction, the muzzle point and the picture.
// With the pivot at (100, 500), a muzzle of 40 and a turn of 90, the laser starts at (60, 500) and
// flies left.
void fireGunLaser(engine::Node& layer, engine::Vec2 pivot, float turn, float muzzle, float speed, int damage, int z) {
    BULLET_DATA laser = bossShot(speed, rotatedClockwise({0.f, -1.f}, turn), damage, BULLET_LASER);
    auto bullet = CBullet::createBullet(Tag::EnemyBullet, laser, BULLET_LASER);
    bullet->setPosition(pivot + rotatedClockwise({0.f, -muzzle}, turn));
    bullet->setRotation(turn);
    layer.addChild(bullet, z);
}

engine::Vec2 rotatedCounterClockwise(engine::Vec2 v, float degrees) {
    const float rad = degrees * 3.14159265358979f / 180.f;
    const float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Vec2 rotatedClockwise(engine::Vec2 v, float degrees) { return rotatedCounterClockwise(v, -degrees); }

std::optional<engine::Vec2> playerPosition(engine::Node& layer) {
    if (std::shared_ptr<CPlayerSprite> plane = layerPlayer(layer)) return plane->position();
    return std::nullopt;
}

// Lower left corner from the unscaled content size, the origin from which the boss's child parts
// are placed.
engine::Vec2 bossCorner(const engine::Node& boss) {
    const engine::Size size = boss.contentSize();
    return boss.position() - engine::Vec2{size.width * 0.5f, size.height * 0.5f};
}

engine::Rect partBoxInLayer(const engine::Node& boss, const engine::Node* part) {
    if (!part) return {};
    engine::Rect box = part->boundingBox();
    // Only shifts the box, so it presumes an unscaled, unturned boss. For a corner at (140, 550),
    // a part box at (10, 20) moves to (150, 570).
    box.origin += bossCorner(boss);
    return box;
}

void dumpBox(skybolt::JsonWriter& out, const engine::Rect& box) {
    out.key("box").beginArray();
    out.value(box.origin.x).value(box.origin.y).value(box.size.width).value(box.size.height);
    out.endArray();
}

void dumpBossState(skybolt::JsonWriter& out, int kind, int life, int stage, int hp, const engine::Sprite* target,
                   const engine::Rect& box) {
    out.field("kind", kind);
    out.field("state", life);
    out.field("stage", stage);
    out.field("hp", hp);
    // The key is written either way, with null standing for no target, so the dump keeps the same
    // fields.
    out.key("target");
    if (target) out.value(target->frameName());
    else out.null();
    dumpBox(out, box);
}
