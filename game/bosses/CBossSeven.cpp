#include "game/bosses/CBossSeven.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/CDrone.h"
#include "game/bosses/EndlessScaling.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::RepeatForever;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr float kTopInset = 70.f;
// The main gun's hit points (the hull of stage two has none to lose).
constexpr int kMainGunHp = 10000, kMainGunEndlessHp = 4000;
// Parts.
constexpr float kMainGunY = 0.034f;  // of the base's height
constexpr int kEffectZ = 11;
// The drones' formation: fractions of the content size from the boss's centre.
const Vec2 kDroneAt[CBossSeven::kDrones] = {
    {-0.35f, 0.15f}, {-0.15f, 0.15f}, {0.15f, 0.15f}, {0.35f, 0.15f}, {0.f, 0.165f}};
// Entry: the fortress and its drones rise together, then wait.
constexpr float kEntryWait = 3.f, kEntryRise = 2.5f, kEntryHold = 3.f;
constexpr float kFortressY = 0.8f;
// Stage one: a fan every 2 s.
constexpr float kFanGap = 2.f, kFanSpeed = 150.f;
constexpr int kFanBullets = 8, kFanDamage = 20;
constexpr float kFanStep = 0.22857143f, kFanLeft = -0.8f;
// Stage two: rockets.
constexpr float kRocketGap = 2.f;
constexpr int kRocketDamage = 30;
}  // namespace

Vec2 CBossSeven::droneOffset(int n) {
    const Vec2 f = kDroneAt[n - 1];
    return {f.x * kSize.width, f.y * kSize.height};
}

// ---- the parts and the entry: the fortress and its drones rise together ----------------

void CBossSeven::onEnter() {
    addBase(kSize, "Boss07_Base.png");
    const Vec2 centre = base()->position();
    const float w = winSize().width, h = winSize().height;
    setPosition(0.5f * w, -kSize.height * 0.5f);
    setScale(1.f);
    mainGun_ = engine::Sprite::createWithFrameName("Boss07_Gun02_01.png");
    mainGun_->setPosition(centre.x, base()->contentSize().height * kMainGunY);
    addChild(mainGun_);
    addEffectHolder(kEffectZ);

    const Vec2 fortress{0.5f * w, kFortressY * h - kTopInset};
    if (std::shared_ptr<engine::Node> layer = parent()) {
        for (int n = 1; n <= kDrones; ++n) {
            auto drone = CDrone::createDrone();
            drone->setPosition(position() + droneOffset(n));
            layer->addChild(drone, ZOrder::Boss);
            drone->runAction(Sequence::create(DelayTime::create(kEntryWait),
                                              MoveTo::create(kEntryRise, fortress + droneOffset(n))));
            drones_[n - 1] = drone;
        }
    }

    rocketTimer_.setLimit(kRocketGap);
    rocketTimer_.reset();
    beginEntry(bossStageHitPoints(kMainGunHp, kMainGunEndlessHp),
               {DelayTime::create(kEntryWait), MoveTo::create(kEntryRise, fortress), DelayTime::create(kEntryHold)});
}

void CBossSeven::updateStage(float dt) {
    if (stage() == BossStage::StageTwo) {
        if (rocketTimer_.tick(dt)) fireRocket();
        if (allDronesDead()) die();
    }
}

// ---- stage one: the main gun fires a fan every 2 s, and is the target -----------------

void CBossSeven::startStageOne() {
    setTarget(mainGun_);
    runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(kFanGap), CallFunc::create(engine::weakCall(this, &CBossSeven::fireToTarget)))));
}

void CBossSeven::fireToTarget() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 muzzle = position() - Vec2{0.f, kSize.height * 0.5f};
    for (int i = 0; i < kFanBullets; ++i) {
        const Vec2 dir = Vec2{float(i) * kFanStep + kFanLeft, -1.f}.normalized();
        fireBossBullet(*layer, BULLET_03, bossShot(kFanSpeed, dir, kFanDamage), muzzle);
    }
}

// The main gun falls: the fans end, and the hull has no hit points to lose.
void CBossSeven::breakStageOne() {
    setHitPoints(0);
    stopAllActions();
    mainGun_->setVisible(false);
    runBossEffect();
}

// ---- stage two: rockets until all five drones are destroyed; no target part -------------

void CBossSeven::fireRocket() {
    if (std::shared_ptr<engine::Node> layer = parent()) fireBossRocket(*layer, position(), {-1.f, 0.f}, kRocketDamage);
}

// A drone that is no longer on the layer counts as dead: it cannot be fought.
bool CBossSeven::allDronesDead() const {
    for (const auto& weak : drones_) {
        std::shared_ptr<CDrone> drone = weak.lock();
        if (drone && drone->hasParent() && !drone->isDead()) return false;
    }
    return true;
}

// ---- death: the chain on the base; the wrecks go with its end --------------------------

void CBossSeven::showDeath() { setTarget(base()); }

void CBossSeven::afterLastChain() {
    removeDrones();
    FightingBoss::afterLastChain();
}

void CBossSeven::removeDrones() {
    for (auto& weak : drones_) {
        if (std::shared_ptr<CDrone> drone = weak.lock()) drone->removeFromParent(true);
        weak.reset();
    }
}

void CBossSeven::dumpState(skybolt::JsonWriter& out) const {
    FightingBoss::dumpState(out);
    int alive = 0;
    for (const auto& weak : drones_)
        if (auto drone = weak.lock(); drone && !drone->isDead()) ++alive;
    out.field("drones", alive);
}
