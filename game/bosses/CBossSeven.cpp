#include "game/bosses/CBossSeven.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "engine/runtime/Director.h"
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
constexpr float kRocketGap = 2.f, kRocketSpeed = 250.f;
constexpr int kRocketDamage = 30;
}  // namespace

std::shared_ptr<CBossSeven> CBossSeven::createBoss() { return makeBoss<CBossSeven>(); }

CBossSeven::CBossSeven() { bossStopsLevelMusic(); }

void CBossSeven::createBossSprite() {
    bossWarning();
    win_ = engine::Director::shared().winSize();
    life_ = BossLife::Created;
    schedule(&CBossSeven::UpdateBoss, "boss");
}

Vec2 CBossSeven::droneOffset(int n) {
    const Vec2 f = kDroneAt[n - 1];
    return {f.x * kSize.width, f.y * kSize.height};
}

void CBossSeven::onEnter() {
    base_ = addBossBase(*this, kSize, "Boss07_Base.png");
    const Vec2 centre = base_->position();
    const float w = win_.width, h = win_.height;
    setPosition(0.5f * w, -kSize.height * 0.5f);
    setScale(1.f);
    mainGun_ = engine::Sprite::createWithFrameName("Boss07_Gun02_01.png");
    mainGun_->setPosition(centre.x, base_->contentSize().height * kMainGunY);
    addChild(mainGun_);
    effect_ = engine::Sprite::create();
    effect_->setPosition(centre);
    addChild(effect_, kEffectZ);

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

    hp_ = bossStageHitPoints(kMainGunHp, kMainGunEndlessHp);
    target_.reset();
    rocketTimer_.setLimit(kRocketGap);
    rocketTimer_.reset();
    stage_ = BossStage::Entering;
    bossStartsMusic();

    runAction(Sequence::create(DelayTime::create(kEntryWait), MoveTo::create(kEntryRise, fortress),
                               DelayTime::create(kEntryHold),
                               CallFunc::create(engine::weakCall(this, &CBossSeven::Callbackboss))));
}

bool CBossSeven::isCheck() const { return stage_ == BossStage::StageOne || stage_ == BossStage::StageTwo; }

engine::Rect CBossSeven::getCurBoundbox() const { return partBoxInLayer(*this, target_.lock().get()); }

void CBossSeven::UpdateBoss(float dt) {
    if (stage_ == BossStage::StageTwo) {
        if (rocketTimer_.tick(dt)) fireRocket();
        if (allDronesDead()) die();
    }
    flash_.update(dt, [&](engine::Color3B c) { tintMainGun(c); });
    escorts_.update(dt, *this);
}

// The flash is always the main gun's, hidden or not; only stage one takes damage.
void CBossSeven::underAttack(int damage) {
    if (!isCheck()) return;
    flash_.hit(mainGun_->color(), [&](engine::Color3B c) { tintMainGun(c); });
    if (stage_ != BossStage::StageOne) return;
    hp_ -= damage;
    if (hp_ <= 0) loseMainGun();
}

void CBossSeven::tintMainGun(engine::Color3B c) {
    if (mainGun_) mainGun_->setColor(c);
}

void CBossSeven::Callbackboss() {
    if (stage_ == BossStage::Entering) {
        target_ = mainGun_;
        runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(kFanGap), CallFunc::create(engine::weakCall(this, &CBossSeven::fireToTarget)))));
        life_ = BossLife::Fighting;
        stage_ = BossStage::StageOne;
    } else if (stage_ == BossStage::FirstTransition) {
        stage_ = BossStage::StageTwo;
    }
}

// ---- patterns --------------------------------------------------------------------------

void CBossSeven::fireToTarget() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 muzzle = position() - Vec2{0.f, kSize.height * 0.5f};
    for (int i = 0; i < kFanBullets; ++i) {
        const Vec2 dir = Vec2{float(i) * kFanStep + kFanLeft, -1.f}.normalized();
        fireBossBullet(*layer, BULLET_03, bossShot(kFanSpeed, dir, kFanDamage), muzzle);
    }
}

void CBossSeven::fireRocket() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    fireBossBullet(*layer, BULLET_TRACKROCKET,
                   bossShot(kRocketSpeed, {-1.f, 0.f}, kRocketDamage, BULLET_TRACKROCKET), position(), ZOrder::Enemy);
}

// ---- the main gun, the drones and death ------------------------------------------------

void CBossSeven::loseMainGun() {
    stage_ = BossStage::FirstTransition;
    hp_ = 0;
    stopAllActions();  // the fans end
    mainGun_->setVisible(false);
    runBossEffect();
}

// A drone that is no longer on the layer counts as dead: it cannot be fought.
bool CBossSeven::allDronesDead() const {
    for (const auto& weak : drones_) {
        std::shared_ptr<CDrone> drone = weak.lock();
        if (drone && drone->hasParent() && !drone->isDead()) return false;
    }
    return true;
}

void CBossSeven::die() {
    stage_ = BossStage::Destroyed;
    life_ = BossLife::Dying;
    target_ = base_;
    runBossEffect();
}

// The chain of every boss, without the shrink: the fortress stays its size.
void CBossSeven::runBossEffect() {
    flash_.endNow([&](engine::Color3B c) { tintMainGun(c); });
    runExplosionChainOn(*effect_, target_.lock().get(), engine::weakCall(this, &CBossSeven::CallbackEffect));
}

void CBossSeven::CallbackEffect() {
    if (stage_ == BossStage::Destroyed) {
        removeDrones();
        hideThenRemove(*this, engine::weakCall(this, &CBossSeven::removeBossSelf));
        return;
    }
    target_.reset();
    Callbackboss();
}

void CBossSeven::removeDrones() {
    for (auto& weak : drones_) {
        if (std::shared_ptr<CDrone> drone = weak.lock()) drone->removeFromParent(true);
        weak.reset();
    }
}

void CBossSeven::removeBossSelf() {
    life_ = BossLife::Removed;
    leaveBattle(*this);
}

void CBossSeven::dumpState(skybolt::JsonWriter& out) const {
    dumpBossState(out, BOSS_07, life_, stage_, hp_, target_.lock().get(), getCurBoundbox());
    int alive = 0;
    for (const auto& weak : drones_)
        if (auto drone = weak.lock(); drone && !drone->isDead()) ++alive;
    out.field("drones", alive);
}
