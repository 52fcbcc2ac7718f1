/*
 * Builds a gun platform that waits, then turns to the plane and fires in a repeating action loop
 * until its hit points run out. createDrone sets the state and the frame update; onEnter adds the
 * sprites and starts the delay that ends in CallbackDrone, which opens the drone to hits. The
 * whole node turns, not the gun sprite alone, so TargetFire takes its direction from rotation().
 * stage_ steers it: hits count while it is Active, and underAttack moves it to Destroyed.
 */
#include "game/bosses/CDrone.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "game/bosses/BossAim.h"
#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/EndlessScaling.h"
#include "game/rules/BattleTags.h"
#include "game/state/Random.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr int kHp = 11000, kEndlessHp = 4000;
// On the 27 by 50 box this is 0.5 * 27 = 13.5 and 0.76 * 50 = 38, the same point as kGunAt. Node
// and gun share one pivot, so a change to one has to be made to the other.
const Vec2 kAnchor{0.5f, 0.76f};
const Vec2 kGunAt{13.5f, 38.f}, kEffectAt{13.5f, 25.f};
constexpr int kPartZ = 34;
// The loop: wait, turn, wait, fire: a pair every second.
constexpr float kWait = 0.5f, kTurnTime = 0.5f;
// The pair: one speed for both, 16 degrees apart, from muzzles 10 points apart.
constexpr float kSlowest = 150.f, kSpeedRange = 100.f;
// Added for the left muzzle, subtracted for the right. At rotation 0 the left shot leans 8 degrees
// clockwise from straight down, which is leftwards, so the two paths open instead of crossing.
constexpr float kSpread = 8.f;
const Vec2 kLeftMuzzle{-5.f, -38.f}, kRightMuzzle{5.f, -38.f};
constexpr int kDamage = 22;
}  // namespace

std::shared_ptr<CDrone> CDrone::createDrone() {
    auto drone = std::make_shared<CDrone>();
    drone->createDroneSprite();
    drone->setTag(Tag::Drone);
    return drone;
}

void CDrone::createDroneSprite() {
    bossWarning();
    life_ = BossLife::Created;
    stage_ = DroneStage::Waiting;
    schedule(&CDrone::UpdateDrone, "drone");
}

void CDrone::onEnter() {
    setContentSize(kSize);
    setAnchorPoint(kAnchor);
    gun_ = engine::Sprite::createWithFrameName("Boss07_Gun01_01.png");
    gun_->setAnchorPoint(kAnchor);
    gun_->setPosition(kGunAt);
    addChild(gun_, kPartZ);
    effect_ = engine::Sprite::create();
    effect_->setPosition(kEffectAt);
    addChild(effect_, kPartZ);
    // In endless wave 5 this is (1 + 0.4 * 5) * 4000 = 12000.
    hp_ = bossStageHitPoints(kHp, kEndlessHp);
    stage_ = DroneStage::Waiting;
    runAction(Sequence::create(DelayTime::create(kStartDelay),
                               CallFunc::create(engine::weakCall(this, &CDrone::CallbackDrone))));
}

void CDrone::CallbackDrone() {
    // A second call would start another fire loop beside the first.
    if (stage_ != DroneStage::Waiting) return;
    runAction(engine::RepeatForever::create(Sequence::create(
        DelayTime::create(kWait), CallFunc::create(engine::weakCall(this, &CDrone::TargetLock)),
        DelayTime::create(kWait), CallFunc::create(engine::weakCall(this, &CDrone::TargetFire)))));
    life_ = BossLife::Fighting;
    stage_ = DroneStage::Active;
}

void CDrone::UpdateDrone(float dt) {
    flash_.update(dt, [&](engine::Color3B c) { tintGun(c); });
}

bool CDrone::isCheck() const { return stage_ == DroneStage::Active; }

engine::Rect CDrone::getCurBoundbox() const { return boundingBox(); }

bool CDrone::isDead() const { return stage_ == DroneStage::Destroyed; }

void CDrone::underAttack(int damage) {
    if (stage_ != DroneStage::Active) return;
    flash_.hit(gun_->color(), [&](engine::Color3B c) { tintGun(c); });
    hp_ -= damage;
    // Exactly 0 destroys: 22 points left and a hit of 22 get past this line. life_ stays Fighting,
    // so a wreck is told by stage_ or isDead, not by lifeState.
    if (hp_ > 0) return;
    stage_ = DroneStage::Destroyed;
    hp_ = 0;
    gun_->setDisplayFrameByName("Boss07_Gun01_02.png");
    stopAllActions();  // it keeps the rotation it had reached
    runDroneEffect();
}

// gun_ is empty until onEnter, hence the check.
void CDrone::tintGun(engine::Color3B c) {
    if (gun_) gun_->setColor(c);
}

void CDrone::TargetLock() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    turnGunToPlayer(*this, *layer, position(), kTurnTime);
}

void CDrone::TargetFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const float speed = kSlowest + float(randomUnit()) * kSpeedRange;
    // The heading reached by the last turn: the pair flies where the gun points, even if the plane
    // has moved since.
    const float turn = rotation();
    const struct { float lean; Vec2 muzzle; } guns[] = {{kSpread, kLeftMuzzle}, {-kSpread, kRightMuzzle}};
    for (const auto& g : guns) {
        const BULLET_DATA shot = bossShot(speed, rotatedClockwise({0.f, -1.f}, turn + g.lean), kDamage, BULLET_03);
        fireBossBullet(*layer, BULLET_03, shot, position() + rotatedClockwise(g.muzzle, turn), ZOrder::BossEffect);
    }
}

// The chain on the gun, and nothing after it: the wreck stays until boss seven goes.
void CDrone::runDroneEffect() {
    flash_.endNow([&](engine::Color3B c) { tintGun(c); });
    const engine::Rect box = gun_->boundingBox();
    runExplosionChain(*effect_, box.origin, box.size, kChainPoints, [] {});
}

void CDrone::dumpState(skybolt::JsonWriter& out) const {
    out.field("state", static_cast<int>(life_));
    out.field("stage", static_cast<int>(stage_));
    out.field("hp", hp_);
    out.field("rotation", int(rotation()));
    dumpBox(out, getCurBoundbox());
}
