#include "game/bosses/CBossFive.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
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
constexpr float kRocketGap = 2.f, kRocketHeight = 0.165f;
constexpr float kRocketInner = 0.11f, kRocketOuter = 0.225f;
constexpr int kRocketDamage = 26;
// Resting points after each break.
constexpr float kRestY = 0.65f, kFirstRestX = 0.75f, kSecondRestX = 0.25f, kRestMove = 2.f;
}  // namespace

// ---- the parts and the entry ----------------------------------------------------------

void CBossFive::onEnter() {
    addBase(kSize, "Boss05_Base.png", kTopZ);
    base()->setVisible(false);  // the bodies and the turret show the boss
    for (int i = 0; i < 4; ++i) {
        body_[i] = engine::Sprite::createWithFrameName(kIntact[i]);
        body_[i]->setPosition(kPartAt[i].x * kSize.width, kPartAt[i].y * kSize.height);
        addChild(body_[i]);
    }
    turret_ = engine::Sprite::createWithFrameName("Boss05_Gun01_01.png");
    turret_->setAnchorPoint(kTurretAnchor);
    turret_->setPosition(base()->contentSize().width * kTurretAt.x, base()->contentSize().height * kTurretAt.y);
    addChild(turret_, kTopZ);
    addEffectHolder(kTopZ);

    const float w = winSize().width, h = winSize().height;
    setPosition(0.f, -kSize.height);
    setScale(kEntryScale);
    fireTimer_.setLimit(kStreamLimit);
    fireTimer_.setElapsed(kFirstFireTimer);
    beginEntry(bossStageHitPoints(kStageOneHp, kStageOneEndlessHp),
               {DelayTime::create(kEntryWait), MoveTo::create(kEntryRise, {0.5f * w, 1.2f * h - kTopInset}),
                engine::Spawn::create(engine::ScaleTo::create(kEntryShrink, 1.f),
                                      MoveTo::create(kEntrySettle, {0.5f * w, kPatrolY * h - kTopInset})),
                MoveTo::create(kEntrySlide, {0.2f * w, kPatrolY * h - kTopInset})});
}

void CBossFive::updateStage(float dt) {
    if (stage() == BossStage::StageOne) {
        if (fireTimer_.tick(kStreamRate * dt)) fireStream();
    } else if (stage() == BossStage::StageTwo || stage() == BossStage::StageThree) {
        if (fireTimer_.tick(dt)) fireRockets();
    }
}

// ---- the turret, in every stage ----------------------------------------------------------

// Each stage starts the loop and each break stops it, so only one ever runs.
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

// ---- stage one: a stream falls while it patrols; the nose is the target ----------------

void CBossFive::startStageOne() {
    const float w = winSize().width, h = winSize().height;
    runStageOneMove(RepeatForever::create(
        Sequence::create(MoveTo::create(kPatrolLeg, {0.8f * w, kPatrolY * h - kPatrolInset}),
                         MoveTo::create(kPatrolLeg, {0.2f * w, kPatrolY * h - kPatrolInset}))));
    setTarget(body_[kNose - 1]);
    startTurretLoop();
}

void CBossFive::fireStream() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    fireBossBullet(*layer, BULLET_10, bossShot(kStreamSpeed, {0.f, -1.f}, kStreamDamage),
                   position() - Vec2{0.f, kSize.height * kStreamMuzzle});
}

void CBossFive::breakStageOne() {
    setHitPoints(bossStageHitPoints(kStageTwoHp, kStageTwoEndlessHp));
    turret_->stopAllActions();
    body_[kCore - 1]->setDisplayFrameByName(kDamaged[kCore - 1]);
    body_[kNose - 1]->setDisplayFrameByName(kDamaged[kNose - 1]);
    runAction(MoveTo::create(kRestMove, {kFirstRestX * winSize().width, kRestY * winSize().height - kPatrolInset}));
    runBossEffect();
}

// ---- stages two and three: it rests and pairs rockets; the left track, then the right,
// is the target --------------------------------------------------------------------------

void CBossFive::startStageTwo() {
    fireTimer_.setLimit(kRocketGap);
    setTarget(body_[kLeftTrack - 1]);
    startTurretLoop();
}

// Stage two's pair leaves the left side heading left, stage three's the right heading right.
void CBossFive::fireRockets() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const float side = stage() == BossStage::StageTwo ? -1.f : 1.f;
    const float y = position().y + kSize.height * kRocketHeight;
    const float near = side * kRocketInner, far = side * kRocketOuter;
    for (float offset : {std::min(near, far), std::max(near, far)}) {  // left to right
        const Vec2 at{position().x + kSize.width * offset, y};
        fireBossRocket(*layer, at, {side, 0.f}, kRocketDamage);
    }
}

void CBossFive::breakStageTwo() {
    setHitPoints(bossStageHitPoints(kStageThreeHp, kStageThreeEndlessHp));
    body_[kLeftTrack - 1]->setDisplayFrameByName(kDamaged[kLeftTrack - 1]);
    stopAllActions();
    turret_->stopAllActions();
    runAction(MoveTo::create(kRestMove, {kSecondRestX * winSize().width, kRestY * winSize().height - kPatrolInset}));
    runBossEffect();
}

void CBossFive::startStageThree() {
    setTarget(body_[kRightTrack - 1]);
    startTurretLoop();
}

// ---- death ---------------------------------------------------------------------------

void CBossFive::showDeath() {
    turret_->stopAllActions();
    body_[kRightTrack - 1]->setDisplayFrameByName(kDamaged[kRightTrack - 1]);
}
