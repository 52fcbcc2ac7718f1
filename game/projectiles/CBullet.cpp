/*
 * Builds the shots of both sides, moves them frame by frame and settles what they hit.
 * createBullet picks the look by kind; after that UpdateBullet drives each frame, first
 * moveBulletLogic, which steers and moves by data_.mode, then fighterLogic, which tests hits by
 * the side given in the tag. state_ ties the steps together: a hit or leaving the screen sets
 * kRemoved, and the next UpdateBullet takes the node out, while a shot-down rocket goes to
 * kExploding and is removed when its blast ends. The tag can change in flight, because a shield
 * turns an enemy shot into a player's.
 */
#include "game/projectiles/CBullet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/AimAngle.h"
#include "game/rules/BattleEffects.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/CBattleField.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CachedCast.h"
#include "game/rules/HitGrid.h"
#include "game/state/CGlobalData.h"
#include "game/state/Random.h"

namespace {

constexpr float kSeriesFrameDelay = 0.1f;     // the animated kinds' looping pictures
constexpr float kGrowSeconds = 2.f;           // enemy rockets and thunder balls grow to full size
constexpr float kRocketStartScale = 0.5f;
constexpr float kThunderStartScale = 0.3f;
constexpr float kThunderStartRotation = 180.f;
constexpr float kSpinSlow = 360.f;            // degrees per second
constexpr float kSpinFast = 1080.f;
constexpr float kHomingEnemyGain = 4.f;       // rocket on an enemy plane: share of the error per second
constexpr float kHomingGroundGain = 2.f;      // rocket on a ground unit or helicopter
constexpr float kPlayerHomingFast = 120.f;    // enemy rocket: degrees per second for its first 4 s
constexpr float kPlayerHomingSlow = 6.f;
constexpr float kPlayerHomingFastSeconds = 4.f;
constexpr float kThunderTurnRate = 60.f;
constexpr float kThunderHomingSeconds = 4.f;
constexpr float kSineWavelength = 360.f;      // points along the flight per swing
constexpr float kSineTwoPi = 6.28f;
constexpr float kShieldReach = 64.f;
constexpr float kGaugePerHit = 0.5f;
constexpr float kGaugeFull = 100.f;
constexpr float kRocketBlastDelay = 0.066f;

std::string pictureName(const char* pattern, int number) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

inline bool meets(const engine::Node& node, const engine::Rect& box) {
    // mayMeet goes first: when it says no, the node's bounding box is not needed.
    return HitGrid::mayMeet(node, box) && box.intersectsRect(node.boundingBox());
}

// A frame's turn towards a heading `error` degrees away at `rate` degrees per
// second, never more than one second's worth.
float fixedRateTurn(float error, float rate, float dt) {
    // Only the sign of the error counts, not its size: at 120 degrees per second and 60 frames per
    // second the turn is 2 degrees, whether the target is 3 or 170 degrees off. Near the heading
    // the shot therefore swings about it in small steps.
    float s = error > 0.f ? rate * dt : -rate * dt;
    // The cap matters only for a frame longer than a second: rate 60 with dt 2 gives 120, cut to
    // 60.
    if (int(std::fabs(s)) > int(rate)) s = s > 0.f ? rate : -rate;
    return s;
}

// Bosses and drones are missing here, as in checkBulletTarget's search: rockets can hit them but
// do not steer for them. Keep the two lists in step.
bool isHomingTargetTag(int tag) { return tag == Tag::Enemy || tag == Tag::Army || tag == Tag::Helicopter; }

}  // namespace

std::shared_ptr<CBullet> CBullet::createBullet(int tag, BULLET_DATA data, BULLET_KINDS kind) {
    auto b = std::make_shared<CBullet>();
    b->data_ = data;
    b->kind_ = kind;
    // Tag and kind must be in place before the set-up below, since createBulletTrackRocket and
    // paintSide read them.
    b->setTag(tag);
    b->levelNumber_ = CGlobalData::getSingleton()->levelNumber;
    switch (kind) {
    case BULLET_FIREBALL: b->createBulletFireBall(kind); break;
    case BULLET_TRACKROCKET: b->createBulletTrackRocket(kind); break;
    case BULLET_SUPERGUN: b->createBulletSuperGun(kind); break;
    case BULLET_LASER: b->createBulletLaser(kind); break;
    case BULLET_THUNDERBALL: b->createBulletThunderBall(kind); break;
    case BULLET_SINBALL_RIGHT:
    case BULLET_SINBALL_LEFT: b->createBulletSinBall(kind); break;
    case BULLET_CRESCENT_RIGHT:
    case BULLET_CRESCENT_LEFT: b->createBulletCrescent(kind); break;
    default: b->createBulletSprite(kind); break;
    }
    b->paintSide();
    b->scheduleUpdate();
    return b;
}

// The pictures both sides fire are drawn in the shooter's colour, so a
// player's shot never looks like an enemy's.
void CBullet::paintSide() {
    // Other kinds keep their picture's own colour. hitAsEnemyBullet calls this again after a
    // reflection, when the new tag calls for the other tint.
    const bool shared = kind_ == BULLET_10 || kind_ == BULLET_LASER || kind_ == BULLET_TRACKROCKET;
    if (shared) setColor(effects::shotTint(isPlayerBullet()));
}

bool CBullet::isPlayerBullet() const { return tag() == Tag::PlayerBullet; }

std::shared_ptr<engine::Node> CBullet::target() const {
    auto t = target_.lock();
    // A target taken out of its layer may still be held elsewhere, so being alive is not enough;
    // without a parent it counts as gone.
    return t && t->hasParent() ? t : nullptr;
}

// ---- set-up by kind ------------------------------------------------------------

void CBullet::createBulletSprite(BULLET_KINDS kind) {
    // Picture numbers start at 1 and kind values at 0, so BULLET_10, whose value is 9, shows
    // Bullet_10.png.
    setDisplayFrameByName(pictureName("Bullet_%02d.png", int(kind) + 1));
    setRotation(headingOf(data_.direction));
    state_ = kFlying;
}

void CBullet::createBulletAnimated(BULLET_KINDS kind) {
    const int number = int(kind) + 1;
    setDisplayFrameByName(pictureName("Bullet%02d_01.png", number));
    setAnchorPoint({0.5f, 0.5f});
    auto frames = engine::Animation::fromPattern(pictureName("Bullet%02d_", number), 2, kSeriesFrameDelay);
    runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
}

void CBullet::createBulletFireBall(BULLET_KINDS kind) {
    createBulletAnimated(kind);
    state_ = kFlying;
}

void CBullet::createBulletTrackRocket(BULLET_KINDS kind) {
    createBulletAnimated(kind);
    // Only enemy rockets start small and get the holder that runBulletEffect plays the blast on. A
    // player's rocket keeps its initial rotation until homeRocket first turns it.
    if (tag() == Tag::EnemyBullet) {
        setScale(kRocketStartScale);
        runAction(engine::ScaleTo::create(kGrowSeconds, 1.f));
        setRotation(headingOf(data_.direction));
        auto effect = engine::Sprite::create();
        // The centre is taken from the content size, so the picture must already be set by
        // createBulletAnimated.
        effect->setPosition(contentSize().width * 0.5f, contentSize().height * 0.5f);
        addChild(effect);
        effect_ = effect;
    }
    state_ = kFlying;
}

void CBullet::createBulletSuperGun(BULLET_KINDS kind) {
    createBulletAnimated(kind);
    state_ = kFlying;
}

void CBullet::createBulletLaser(BULLET_KINDS kind) {
    createBulletAnimated(kind);
    setRotation(headingOf(data_.direction));
    state_ = kFlying;
}

void CBullet::createBulletThunderBall(BULLET_KINDS kind) {
    createBulletAnimated(kind);
    // homeThunderBall reads the rotation as the present course, so its first turn starts from 180
    // degrees whatever direction the data gave.
    setRotation(kThunderStartRotation);
    setScale(kThunderStartScale);
    runAction(engine::ScaleTo::create(kGrowSeconds, 1.f));
    state_ = kFlying;
}

void CBullet::createBulletSinBall(BULLET_KINDS) {
    // Left and right balls share this picture; the data's mode alone decides which way they swing.
    setDisplayFrameByName("Bullet11_01.png");
    setAnchorPoint({0.5f, 0.5f});
    state_ = kFlying;
}

void CBullet::createBulletCrescent(BULLET_KINDS) {
    setDisplayFrameByName("Bullet13_01.png");
    setAnchorPoint({0.5f, 0.5f});
    setRotation(float(randomUnit() * 360.0));
    state_ = kFlying;
}

// ---- the frame ---------------------------------------------------------------------

void CBullet::UpdateBullet(float dt) {
    // An exploding shot matches neither branch, so it stays where it is until its blast ends.
    if (state_ == kFlying) {
        const engine::Vec2 p = position();
        const engine::Size s = contentSize();
        // The margin is the shot's own size: one 20 points high is dropped once y falls below -20.
        // The same test applies on the first frame, so a shot must not be launched from further
        // out than that.
        if (p.y < -s.height || p.y > engine::kScreenSize.height + s.height || p.x < -s.width ||
            p.x > engine::kScreenSize.width + s.width)
            state_ = kRemoved;
        moveBulletLogic(dt);
    } else if (state_ == kRemoved) {
        removeFromParent(true);
        // Stop here: the parent may have held the last reference to this bullet.
        return;
    }
    fighterLogic();
    switch (data_.mode) {
    case BULLET_03:
    case BULLET_04:
    case BULLET_SINBALL_RIGHT:
    case BULLET_SINBALL_LEFT: setRotation(rotation() + kSpinSlow * dt); break;
    case BULLET_CRESCENT_RIGHT:
    case BULLET_CRESCENT_LEFT: setRotation(rotation() + kSpinFast * dt); break;
    default: break;
    }
    // Age advances after the move, so the first frame runs at age 0: a sine ball is still on its
    // starting line and a crescent has no drift yet.
    age_ += dt;
}

void CBullet::moveBulletLogic(float dt) {
    // A targetTag_ of 0 means no target. Homing shots without one search again every frame and fly
    // straight meanwhile; one whose target has become invalid looks for a new one in the same
    // frame.
    if (targetTag_ == 0) {
        if (data_.mode == BULLET_TRACKROCKET || data_.mode == BULLET_THUNDERBALL) checkBulletTarget();
    } else if (!targetStillValid()) {
        checkBulletTarget();
    }
    rotationSnapshot_ = rotation();

    if (targetTag_ != 0) {
        if (auto t = target_.lock()) {
            if (data_.mode == BULLET_TRACKROCKET) homeRocket(dt, *t);
            else if (data_.mode == BULLET_THUNDERBALL) homeThunderBall(dt, *t);
        }
    }

    engine::Vec2 p = position();
    switch (data_.mode) {
    case BULLET_SINBALL_RIGHT:
    case BULLET_SINBALL_LEFT: {
        // At speed 450 the phase runs 450 / 360 = 1.25 swings a second, so one swing takes 0.8 s
        // and 360 points of flight. Speed changes the tempo but not the shape of the path.
        float swing = data_.amplitude * std::sin(age_ * kSineTwoPi * data_.speed / kSineWavelength);
        // x is rebuilt from the starting line each frame, not added up, so a sideways part of the
        // direction would not accumulate.
        p.x = data_.mode == BULLET_SINBALL_RIGHT ? startPosition_.x + swing : startPosition_.x - swing;
        break;
    }
    // With a drift factor of 12 the step is 6 points in the frame at age 0.5 s and 12 points at 1
    // s.
    case BULLET_CRESCENT_RIGHT: p.x += age_ * data_.amplitude; break;  // once per frame, not scaled by dt
    case BULLET_CRESCENT_LEFT: p.x -= age_ * data_.amplitude; break;
    default: break;
    }
    setPosition(p + data_.direction * data_.speed * dt);
}

void CBullet::homeRocket(float dt, engine::Node& target) {
    float r = std::fmod(rotationSnapshot_, 360.f);
    rotationSnapshot_ = r;
    // The player is aimed at by position, the other targets by the origin of their bounding box.
    const engine::Vec2 aim = targetTag_ == Tag::Player ? target.position() : target.boundingBox().origin;
    const float e = headingError(headingOf(aim - position()), r);
    float next = r;
    if (targetTag_ == Tag::Enemy) {
        // The turn is a share of the remaining error, so it slows as the rocket lines up: 90
        // degrees off at 60 frames per second gives 6 degrees, then 84 off gives 5.6. Ground units
        // and helicopters get half that share.
        float s = e * dt * kHomingEnemyGain;
        if (int(std::fabs(s)) > int(std::fabs(e))) s = e;  // never turn past the target
        next = r + s;
    } else if (targetTag_ == Tag::Army || targetTag_ == Tag::Helicopter) {
        next = r + e * dt * kHomingGroundGain;
    } else if (targetTag_ == Tag::Player) {
        homingTime_ += dt;
        // At 60 frames per second this is 2 degrees a frame at first and 0.1 after four seconds,
        // which lets the player outfly the rocket. The clock is not reset when a new target is
        // chosen.
        turnRate_ = homingTime_ <= kPlayerHomingFastSeconds ? kPlayerHomingFast : kPlayerHomingSlow;
        next = r + fixedRateTurn(e, turnRate_, dt);
    } else {
        return;
    }
    setRotation(next);
    // The course follows the rotation, so a rocket that loses its target flies on the way it
    // points.
    data_.direction = directionOf(next);
}

void CBullet::homeThunderBall(float dt, engine::Node& target) {
    homingTime_ += dt;
    // Four seconds at 60 degrees per second limit the whole turn to 240 degrees.
    if (homingTime_ > kThunderHomingSeconds) return;  // keeps its last course
    float r = std::fmod(rotationSnapshot_, 360.f);
    rotationSnapshot_ = r;
    const float e = headingError(headingOf(target.position() - position()), r);
    const float next = r + fixedRateTurn(e, kThunderTurnRate, dt);
    setRotation(next);
    data_.direction = directionOf(next);
}

bool CBullet::targetStillValid() const {
    auto t = target_.lock();
    if (!t || !t->hasParent()) return false;
    if (isHomingTargetTag(targetTag_)) {
        // A target can still be in the layer yet no longer open to hits; isCheck makes the shot
        // let go of it.
        CHittable* h = hittableOf(*t);
        return h && h->isCheck();
    }
    if (targetTag_ == Tag::Player) {
        auto* p = cachedCast<CPlayerSprite>(*t);
        return p && !p->isDead();
    }
    return false;
}

void CBullet::checkBulletTarget() {
    // Clearing first means that a search that finds nothing leaves the shot without a target, not
    // with a stale one.
    target_.reset();
    targetTag_ = 0;
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    if (isPlayerBullet()) {
        // Takes the first open target the walk reaches, not the nearest; returning false ends the
        // walk.
        forEachTagged(*layer, {Tag::Enemy, Tag::Army, Tag::Helicopter}, [&](engine::Node& child) {
            CHittable* h = hittableOf(child);
            if (!h || !h->isCheck()) return true;
            target_ = child.weak_from_this();
            targetTag_ = child.tag();
            return false;
        });
    } else if (tag() == Tag::EnemyBullet) {
        if (auto p = layerPlayer(*layer); p && !p->isDead()) {
            target_ = p;
            targetTag_ = Tag::Player;
        }
    }
}

// ---- hits ----------------------------------------------------------------------------

void CBullet::fighterLogic() {
    // A spent shot stays in the layer until the next frame, and this test keeps it from hitting
    // again in that time.
    if (state_ == kExploding || state_ == kRemoved) return;
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    if (isPlayerBullet()) hitAsPlayerBullet(*layer);
    else if (tag() == Tag::EnemyBullet) hitAsEnemyBullet(*layer);
}

void CBullet::hitAsPlayerBullet(engine::Node& layer) {
    const engine::Rect box = boundingBox();
    // Returns true to go on to the next child and false to stop, so one bullet hurts at most one
    // target. Each case that deals damage must also set kRemoved.
    auto hit = [&](engine::Node& child) {
        switch (child.tag()) {
        case Tag::Enemy:
        case Tag::Army:
        case Tag::Helicopter: {
            if (!meets(child, box)) return true;
            CHittable* h = hittableOf(child);
            if (!h || !h->isCheck()) return true;
            h->underAttack(data_.damage);
            state_ = kRemoved;
            effects::showImpactSpark(layer, position(), true);
            CGlobalData* g = CGlobalData::getSingleton();
            // Only hits on these three tags charge the gauge, 0.5 each, so 200 hits fill it from
            // empty. The min holds it at 100: 99.8 + 0.5 stays 100.
            g->bombGauge = std::min(kGaugeFull, g->bombGauge + kGaugePerHit);
            return false;
        }
        case Tag::Boss: {
            // The level is the one stored when the bullet was made, but the endless boss is read
            // at the moment of the hit. A result of 0 means that no boss can be hit.
            const int wanted = bulletBossKind(levelNumber_, CGlobalData::getSingleton()->endlessBoss);
            auto* boss = cachedCast<CBossIdentity>(child);
            if (wanted == 0 || !boss || int(boss->bossKind()) != wanted) return true;
            [[fallthrough]];  // the level's own boss is hit like a drone, by its current box
        }
        case Tag::Drone: {
            CHittable* h = hittableOf(child);
            if (!h || !h->isCheck() || !box.intersectsRect(h->getCurBoundbox())) return true;
            h->underAttack(data_.damage);
            state_ = kRemoved;
            effects::showImpactSpark(layer, position(), true);
            return false;
        }
        case Tag::EnemyBullet: {
            if (!HitGrid::mayMeet(child, box)) return true;
            // A null result marks an enemy shot that cannot be shot down; the bullet passes it and
            // the walk goes on.
            CHittable* rocket = shootableShotOf(child);
            if (!rocket || !rocket->isCheck() || !box.intersectsRect(child.boundingBox())) return true;
            rocket->underAttack(data_.damage);
            state_ = kRemoved;
            effects::showImpactSpark(layer, position(), true);
            return false;
        }
        default: return true;
        }
    };
    // The grid gives the children near the box in walk order; the plain walk
    // over the same tags is the fallback while the layer's list is in flux.
    if (!HitGrid::of(layer).forEachNear(box, hit))
        forEachTagged(layer, {Tag::Enemy, Tag::Army, Tag::Helicopter, Tag::Boss, Tag::Drone, Tag::EnemyBullet}, hit);
}

void CBullet::hitAsEnemyBullet(engine::Node& layer) {
    std::shared_ptr<CPlayerSprite> player = layerPlayer(layer);
    if (!player || player->isDead()) return;
    const engine::Vec2 me = position(), plane = player->position();
    // Reflection needs the plane strictly below the shot, so the vector normalised below is never
    // zero. With the plane at (100, 100) and the shot at (130, 140) the distance is 50 and the new
    // direction is (0.6, 0.8), away from the plane.
    if (plane.y < me.y && player->isShieldTaken() && me.distance(plane) < kShieldReach) {
        // Reflected: from now on a player bullet with its mode, damage and target.
        setTag(Tag::PlayerBullet);
        data_.direction = (me - plane).normalized();
        paintSide();
        // Leaving here skips the box test, so a reflected shot does not hurt the plane in the same
        // frame.
        return;
    }
    if (boundingBox().intersectsRect(player->boundingBox())) {
        player->underAttack(data_.damage);
        state_ = kRemoved;
        effects::showImpactSpark(layer, position(), false);
    }
}

void CBullet::underAttack(int damage) {
    if (!isCheck()) return;
    hp_ -= damage;
    // The shot breaks only when its points fall below zero: with 20 left, two hits of 10 leave it
    // flying and a third destroys it.
    if (hp_ >= 0) return;
    hp_ = 0;
    state_ = kExploding;
    // Without this the looping pictures would replace the explosion frame set next, and a rocket
    // still growing would go on growing.
    stopAllActions();
    setDisplayFrameByName("Bullet06_EX.png");
    runBulletEffect();
}

void CBullet::runBulletEffect() {
    auto effect = effect_.lock();
    if (!effect) {  // only enemy rockets carry an explosion holder
        selfRemove();
        return;
    }
    auto blast = engine::Animation::fromPattern("Explode01_", 2, kRocketBlastDelay, true);
    // UpdateBullet does not remove an exploding shot, so the call at the end of this sequence has
    // to.
    effect->runAction(engine::Sequence::create(engine::Animate::create(blast),
                                               engine::CallFunc::create(engine::weakCall(this, &CBullet::selfRemove))));
}

void CBullet::dumpState(skybolt::JsonWriter& out) const {
    out.field("state", state_);
    out.field("kind", kind_);
    out.field("mode", data_.mode);
    out.field("damage", data_.damage);
    // This follows the current tag, so a reflected shot is reported as the player's while kind and
    // mode stay as they were.
    out.field("player", isPlayerBullet());
    if (data_.mode == BULLET_TRACKROCKET) out.field("hp", hp_);
}
