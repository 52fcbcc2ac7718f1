#include "game/bosses/CBossFive.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "engine/runtime/Director.h"
#include "game/bosses/BossAim.h"
#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/EndlessScaling.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::RepeatForever;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr float kTopInset = 70.f, kPatrolInset = 35.f;
// Hit points: campaign values, and the endless level's bases.
constexpr int kStageOneHp = 15000, kStageOneEndlessHp = 8000;
constexpr int kStageTwoHp = 15000, kStageTwoEndlessHp = 8000;
constexpr int kStageThreeHp = 9000, kStageThreeEndlessHp = 9000;
// Parts: body 1 the core, 2 the left track, 3 the right track, 4 the nose.
constexpr int kCore = 1, kLeftTrack = 2, kRightTrack = 3, kNose = 4;
const char* const kIntact[4] = {"Boss05_Body01_01.png", "Boss05_Body02_01.png", "Boss05_Body03_01.png",
                                "Boss05_Body04_01.png"};
const char* const kDamaged[4] = {"Boss05_Body01_02.png", "Boss05_Body02_02.png", "Boss05_Body03_02.png",
                                 "Boss05_Body04_02.png"};
const Vec2 kPartAt[4] = {{0.5f, 0.503f}, {0.235f, 0.623f}, {0.765f, 0.623f}, {0.5f, 0.095f}};
constexpr int kTopZ = 11;  // the hidden base, the turret and the effect holder, over the bodies
const Vec2 kTurretAt{0.5f, 0.49f};  // of the base
const Vec2 kTurretAnchor{0.5f, 0.7f};
// Entry.
constexpr float kEntryScale = 1.5f;
constexpr float kEntryWait = 3.f, kEntryRise = 3.f, kEntryShrink = 1.f, kEntrySettle = 2.f, kEntrySlide = 0.5f;
constexpr float kPatrolY = 0.8f, kPatrolLeg = 2.f;
// The turret: a turn, then a laser, once a second.
constexpr float kTurnTime = 0.5f, kAfterTurn = 0.5f, kAfterFire = 0.5f;
constexpr float kLaserSpeed = 150.f, kMuzzle = 56.f;
constexpr int kLaserDamage = 26;
// Stage one's stream: the timer runs at twice the clock, one shot each 0.5 s.
constexpr float kStreamRate = 2.f, kStreamLimit = 1.f, kFirstFireTimer = 1.f;
constexpr float kStreamSpeed = 150.f, kStreamMuzzle = 0.4f;
constexpr int kStreamDamage = 16;
// Rockets, stages two and three: a pair from one side.
constexpr float kRocketGap = 2.f, kRocketSpeed = 250.f, kRocketHeight = 0.165f;
constexpr float kRocketInner = 0.11f, kRocketOuter = 0.225f;
constexpr int kRocketDamage = 26;
// Resting points after each break.
constexpr float kRestY = 0.65f, kFirstRestX = 0.75f, kSecondRestX = 0.25f, kRestMove = 2.f;
}  // namespace

std::shared_ptr<CBossFive> CBossFive::createBoss() { return makeBoss<CBossFive>(); }

CBossFive::CBossFive() { bossStopsLevelMusic(); }

void CBossFive::createBossSprite() {
    bossWarning();
    win_ = engine::Director::shared().winSize();
    life_ = BossLife::Created;
    schedule(&CBossFive::UpdateBoss, "boss");
}

void CBossFive::onEnter() {
    base_ = addBossBase(*this, kSize, "Boss05_Base.png", kTopZ);
    base_->setVisible(false);  // only the flash's saved colour
    const Vec2 centre = base_->position();
    for (int i = 0; i < 4; ++i) {
        body_[i] = engine::Sprite::createWithFrameName(kIntact[i]);
        body_[i]->setPosition(kPartAt[i].x * kSize.width, kPartAt[i].y * kSize.height);
        addChild(body_[i]);
    }
    turret_ = engine::Sprite::createWithFrameName("Boss05_Gun01_01.png");
    turret_->setAnchorPoint(kTurretAnchor);
    turret_->setPosition(base_->contentSize().width * kTurretAt.x, base_->contentSize().height * kTurretAt.y);
    addChild(turret_, kTopZ);
    effect_ = engine::Sprite::create();
    effect_->setPosition(centre);
    addChild(effect_, kTopZ);

    const float w = win_.width, h = win_.height;
    setPosition(0.f, -kSize.height);
    setScale(kEntryScale);
    target_.reset();
    hp_ = bossStageHitPoints(kStageOneHp, kStageOneEndlessHp);
    fireTimer_.setLimit(kStreamLimit);
    fireTimer_.setElapsed(kFirstFireTimer);
    stage_ = BossStage::Entering;
    bossStartsMusic();

    runAction(Sequence::create(
        DelayTime::create(kEntryWait), MoveTo::create(kEntryRise, {0.5f * w, 1.2f * h - kTopInset}),
        engine::Spawn::create(engine::ScaleTo::create(kEntryShrink, 1.f),
                              MoveTo::create(kEntrySettle, {0.5f * w, kPatrolY * h - kTopInset})),
        MoveTo::create(kEntrySlide, {0.2f * w, kPatrolY * h - kTopInset}),
        CallFunc::create(engine::weakCall(this, &CBossFive::CallbackBoss))));
}

bool CBossFive::isCheck() const {
    return stage_ == BossStage::StageOne || stage_ == BossStage::StageTwo || stage_ == BossStage::StageThree;
}

engine::Rect CBossFive::getCurBoundbox() const { return partBoxInLayer(*this, target_.lock().get()); }

void CBossFive::UpdateBoss(float dt) {
    if (stage_ == BossStage::StageOne) {
        if (fireTimer_.tick(kStreamRate * dt)) fireStream();
    } else if (stage_ == BossStage::StageTwo || stage_ == BossStage::StageThree) {
        if (fireTimer_.tick(dt)) fireRockets();
    }
    if (target_.lock()) flash_.update(dt, [&](engine::Color3B c) { tintTarget(c); });
    escorts_.update(dt, *this);
}

void CBossFive::underAttack(int damage) {
    if (!isCheck()) return;
    flash_.hit(base_->color(), [&](engine::Color3B c) { tintTarget(c); });
    hp_ -= damage;
    if (hp_ > 0) return;
    if (stage_ == BossStage::StageOne) breakNose();
    else if (stage_ == BossStage::StageTwo) breakLeftTrack();
    else die();
}

void CBossFive::tintTarget(engine::Color3B c) {
    if (auto part = target_.lock()) part->setColor(c);
}

void CBossFive::CallbackBoss() {
    const float w = win_.width, h = win_.height;
    if (stage_ == BossStage::Entering) {
        stageOneMove_ = runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(kPatrolLeg, {0.8f * w, kPatrolY * h - kPatrolInset}),
                             MoveTo::create(kPatrolLeg, {0.2f * w, kPatrolY * h - kPatrolInset}))));
        target_ = body_[kNose - 1];
        life_ = BossLife::Fighting;
        stage_ = BossStage::StageOne;
    } else if (stage_ == BossStage::FirstTransition) {
        fireTimer_.setLimit(kRocketGap);
        stage_ = BossStage::StageTwo;
        target_ = body_[kLeftTrack - 1];
    } else if (stage_ == BossStage::SecondTransition) {
        stage_ = BossStage::StageThree;
        target_ = body_[kRightTrack - 1];
    } else {
        return;
    }
    startTurretLoop();
}

// ---- patterns --------------------------------------------------------------------------

// Every stage's turret loop; each break stops it, so only one ever runs.
void CBossFive::startTurretLoop() {
    turret_->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create(engine::weakCall(this, &CBossFive::lockToTarget)), DelayTime::create(kAfterTurn),
                         CallFunc::create(engine::weakCall(this, &CBossFive::lockToFire)), DelayTime::create(kAfterFire))));
}

void CBossFive::lockToTarget() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    turnGunToPlayer(*turret_, *layer, position(), kTurnTime);
}

// Along the turret as it points now, wherever the plane went meanwhile.
void CBossFive::lockToFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    fireGunLaser(*layer, position(), turret_->rotation(), kMuzzle, kLaserSpeed, kLaserDamage, ZOrder::BossEffect);
}

void CBossFive::fireStream() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    fireBossBullet(*layer, BULLET_10, bossShot(kStreamSpeed, {0.f, -1.f}, kStreamDamage),
                   position() - Vec2{0.f, kSize.height * kStreamMuzzle});
}

// Stage two's pair leaves the left side heading left, stage three's the right heading right.
void CBossFive::fireRockets() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const float side = stage_ == BossStage::StageTwo ? -1.f : 1.f;
    const float y = position().y + kSize.height * kRocketHeight;
    const float near = side * kRocketInner, far = side * kRocketOuter;
    for (float offset : {std::min(near, far), std::max(near, far)}) {  // left to right
        const Vec2 at{position().x + kSize.width * offset, y};
        fireBossBullet(*layer, BULLET_TRACKROCKET,
                       bossShot(kRocketSpeed, {side, 0.f}, kRocketDamage, BULLET_TRACKROCKET), at, ZOrder::Enemy);
    }
}

// ---- breaks and death ------------------------------------------------------------------

void CBossFive::breakNose() {
    stage_ = BossStage::FirstTransition;
    hp_ = bossStageHitPoints(kStageTwoHp, kStageTwoEndlessHp);
    if (stageOneMove_) stopAction(stageOneMove_);
    stageOneMove_.reset();
    turret_->stopAllActions();
    body_[kCore - 1]->setDisplayFrameByName(kDamaged[kCore - 1]);
    body_[kNose - 1]->setDisplayFrameByName(kDamaged[kNose - 1]);
    runAction(MoveTo::create(kRestMove, {kFirstRestX * win_.width, kRestY * win_.height - kPatrolInset}));
    runBossEffect();
}

void CBossFive::breakLeftTrack() {
    stage_ = BossStage::SecondTransition;
    hp_ = bossStageHitPoints(kStageThreeHp, kStageThreeEndlessHp);
    body_[kLeftTrack - 1]->setDisplayFrameByName(kDamaged[kLeftTrack - 1]);
    stopAllActions();
    turret_->stopAllActions();
    runAction(MoveTo::create(kRestMove, {kSecondRestX * win_.width, kRestY * win_.height - kPatrolInset}));
    runBossEffect();
}

void CBossFive::die() {
    turret_->stopAllActions();
    stage_ = BossStage::Destroyed;
    life_ = BossLife::Dying;
    body_[kRightTrack - 1]->setDisplayFrameByName(kDamaged[kRightTrack - 1]);
    stopAllActions();
    runBossEffect();
}

void CBossFive::runBossEffect() {
    flash_.endNow([&](engine::Color3B c) { tintTarget(c); });
    runExplosionChainOn(*effect_, target_.lock().get(), engine::weakCall(this, &CBossFive::CallbackEffect));
    if (life_ == BossLife::Dying) shrinkWhileDying(*this);
}

void CBossFive::CallbackEffect() {
    if (stage_ == BossStage::Destroyed) {
        hideThenRemove(*this, engine::weakCall(this, &CBossFive::removeBossSelf));
        return;
    }
    target_.reset();
    CallbackBoss();
}

void CBossFive::removeBossSelf() {
    life_ = BossLife::Removed;
    leaveBattle(*this);
}

void CBossFive::dumpState(skybolt::JsonWriter& out) const {
    dumpBossState(out, BOSS_05, life_, stage_, hp_, target_.lock().get(), getCurBoundbox());
}
