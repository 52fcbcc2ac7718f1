#include "game/bosses/CBossFour.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "engine/runtime/Director.h"
#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/EndlessScaling.h"
#include "game/state/Random.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::RepeatForever;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr float kTopInset = 70.f;
// Hit points: campaign values, and the endless level's bases.
constexpr int kStageOneHp = 15000, kStageOneEndlessHp = 10000;
constexpr int kStageTwoHp = 20000, kStageTwoEndlessHp = 15000;
// Parts (fractions of the content size).
const Vec2 kFrontHullAt{0.5f, 0.703f}, kRearHullAt{0.5f, 0.203f};
const Vec2 kLeftPodAt{0.094f, 0.6f}, kRightPodAt{0.906f, 0.6f}, kBottomPodAt{0.5f, 0.062f};
constexpr int kTopZ = 34;  // the hidden base and the effect holder, over the hulls
// Entry.
constexpr float kEntryScale = 1.5f;
constexpr float kEntryWait = 3.f, kEntryRise = 3.f, kEntrySettle = 2.f, kEntrySlide = 0.5f;
constexpr float kPatrolY = 0.8f, kPatrolLeg = 3.f;
// Stage one: pairs.
constexpr float kPairGap = 1.f, kFirstFireTimer = 1.f;
constexpr float kPairSpread = 0.3f;  // of the bottom pod's width, each side
constexpr float kPairSpeed = 150.f;
// Both stages: rings.
constexpr float kRingGap = 2.f, kRingSpeed = 300.f, kRingStep = 45.f, kRingMuzzle = 0.034f;
constexpr int kRingBullets = 8;
// Stage two.
constexpr float kRocketGap = 2.f, kRocketSpeed = 250.f;
constexpr int kRocketDamage = 24;
constexpr int kStreamDirections = 6;
constexpr float kStreamStep = 18.f, kStreamGap = 0.2f;
constexpr float kStreamSlowest = 150.f, kStreamSpeedRange = 100.f;
constexpr int kDamage = 14;
// Resting point of stage two; death.
constexpr float kRestY = 0.65f, kRestMove = 2.f;

const Vec2 kDownLeft = Vec2{-1.f, -1.f}.normalized();
const Vec2 kDownRight = Vec2{1.f, -1.f}.normalized();
}  // namespace

std::shared_ptr<CBossFour> CBossFour::createBoss() { return makeBoss<CBossFour>(); }

CBossFour::CBossFour() { bossStopsLevelMusic(); }

void CBossFour::createBossSprite() {
    bossWarning();
    win_ = engine::Director::shared().winSize();
    life_ = BossLife::Created;
    schedule(&CBossFour::UpdateBoss, "boss");
}

void CBossFour::onEnter() {
    base_ = addBossBase(*this, kSize, "Boss04_Base.png", kTopZ);
    base_->setVisible(false);  // only the flash's saved colour
    const Vec2 centre = base_->position();
    auto part = [this](const char* frame, Vec2 at) {
        auto s = engine::Sprite::createWithFrameName(frame);
        s->setPosition(at.x * kSize.width, at.y * kSize.height);
        addChild(s);
        return s;
    };
    body1_ = part("Boss04_Body01_01.png", kFrontHullAt);
    body2_ = part("Boss04_Body02_01.png", kRearHullAt);
    leftPod_ = part("Boss04_Body03_01.png", kLeftPodAt);
    rightPod_ = part("Boss04_Body03_01.png", kRightPodAt);
    bottomPod_ = part("Boss04_Body03_01.png", kBottomPodAt);
    effect_ = engine::Sprite::create();
    effect_->setPosition(centre);
    addChild(effect_, kTopZ);

    const float w = win_.width, h = win_.height;
    setPosition(w, -kSize.height);
    setScale(kEntryScale);
    target_.reset();
    hp_ = bossStageHitPoints(kStageOneHp, kStageOneEndlessHp);
    fireTimer_.setLimit(kPairGap);
    fireTimer_.setElapsed(kFirstFireTimer);
    ringTimer_.setLimit(kRingGap);
    ringTimer_.reset();
    stage_ = BossStage::Entering;
    bossStartsMusic();

    runAction(Sequence::create(
        DelayTime::create(kEntryWait), MoveTo::create(kEntryRise, {0.5f * w, 1.2f * h - kTopInset}),
        engine::Spawn::create(engine::ScaleTo::create(kEntrySettle, 1.f),
                              MoveTo::create(kEntrySettle, {0.5f * w, kPatrolY * h - kTopInset})),
        MoveTo::create(kEntrySlide, {0.3f * w, kPatrolY * h - kTopInset}),
        CallFunc::create(engine::weakCall(this, &CBossFour::CallbackBoss))));
}

bool CBossFour::isCheck() const { return stage_ == BossStage::StageOne || stage_ == BossStage::StageTwo; }

engine::Rect CBossFour::getCurBoundbox() const { return partBoxInLayer(*this, target_.lock().get()); }

void CBossFour::UpdateBoss(float dt) {
    if (stage_ == BossStage::StageOne || stage_ == BossStage::StageTwo) {
        if (fireTimer_.tick(dt)) {
            if (stage_ == BossStage::StageOne) firePairs();
            else fireRocket();
        }
        if (ringTimer_.tick(dt)) fireRing();
    }
    if (target_.lock()) flash_.update(dt, [&](engine::Color3B c) { tintTarget(c); });
    escorts_.update(dt, *this);
}

void CBossFour::underAttack(int damage) {
    if (!isCheck()) return;
    flash_.hit(base_->color(), [&](engine::Color3B c) { tintTarget(c); });
    hp_ -= damage;
    if (hp_ > 0) return;
    if (stage_ == BossStage::StageOne) breakRearHull();
    else die();
}

void CBossFour::tintTarget(engine::Color3B c) {
    if (auto part = target_.lock()) part->setColor(c);
}

void CBossFour::CallbackBoss() {
    if (stage_ == BossStage::Entering) startStageOne();
    else if (stage_ == BossStage::FirstTransition) startStageTwo();
}

// Patrols; the rear hull is the target.
void CBossFour::startStageOne() {
    const float w = win_.width, h = win_.height;
    stageOneMove_ = runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(kPatrolLeg, {0.7f * w, kPatrolY * h - kTopInset}),
                         MoveTo::create(kPatrolLeg, {0.3f * w, kPatrolY * h - kTopInset}))));
    target_ = body2_;
    life_ = BossLife::Fighting;
    stage_ = BossStage::StageOne;
}

// Stands; three stream shots per direction from the left pod; the front hull is the target.
void CBossFour::startStageTwo() {
    fireTimer_.setLimit(kRocketGap);
    directionCounter_ = 0;
    auto fire = [this] { return CallFunc::create(engine::weakCall(this, &CBossFour::stageTwoFire)); };
    runAction(RepeatForever::create(
        Sequence::create(CallFunc::create(engine::weakCall(this, &CBossFour::stageTwoDirection)), fire(),
                         DelayTime::create(kStreamGap), fire(), DelayTime::create(kStreamGap), fire())));
    stage_ = BossStage::StageTwo;
    target_ = body1_;
}

// ---- patterns --------------------------------------------------------------------------

void CBossFour::firePairs() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const float spread = bottomPod_->contentSize().width * kPairSpread;
    const float y = position().y - kSize.height * 0.5f;
    for (Vec2 dir : {kDownLeft, Vec2{0.f, -1.f}, kDownRight}) {
        fireBossBullet(*layer, BULLET_03, bossShot(kPairSpeed, dir, kDamage), {position().x - spread, y});
        fireBossBullet(*layer, BULLET_03, bossShot(kPairSpeed, dir, kDamage), {position().x + spread, y});
    }
}

void CBossFour::fireRing() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 muzzle = position() - Vec2{0.f, kSize.height * kRingMuzzle};
    for (int i = 0; i < kRingBullets; ++i)
        fireBossBullet(*layer, BULLET_03,
                       bossShot(kRingSpeed, rotatedClockwise({0.f, 1.f}, float(i) * kRingStep), kDamage), muzzle,
                       ZOrder::BossEffect);
}

void CBossFour::fireRocket() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    fireBossBullet(*layer, BULLET_TRACKROCKET,
                   bossShot(kRocketSpeed, {-1.f, 0.f}, kRocketDamage, BULLET_TRACKROCKET), position(), ZOrder::Enemy);
}

void CBossFour::stageTwoDirection() {
    const float speed = kStreamSlowest + float(randomUnit()) * kStreamSpeedRange;
    const Vec2 dir = rotatedCounterClockwise(kDownLeft, float(directionCounter_) * kStreamStep);
    stream_ = bossShot(speed, dir, kDamage, BULLET_03);
    if (++directionCounter_ >= kStreamDirections) directionCounter_ = 0;
}

// From the bottom edge of the left pod.
void CBossFour::stageTwoFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 muzzle = bossCorner(*this) + leftPod_->position() - Vec2{0.f, leftPod_->contentSize().height * 0.5f};
    fireBossBullet(*layer, static_cast<BULLET_KINDS>(stream_.mode), stream_, muzzle, ZOrder::BossEffect);
}

// ---- the break and death ---------------------------------------------------------------

void CBossFour::breakRearHull() {
    stage_ = BossStage::FirstTransition;
    hp_ = bossStageHitPoints(kStageTwoHp, kStageTwoEndlessHp);
    body2_->setDisplayFrameByName("Boss04_Body02_02.png");
    bottomPod_->setDisplayFrameByName("Boss04_Body03_02.png");
    if (stageOneMove_) stopAction(stageOneMove_);
    stageOneMove_.reset();
    runAction(MoveTo::create(kRestMove, {0.5f * win_.width, kRestY * win_.height - kTopInset}));
    runBossEffect();
}

void CBossFour::die() {
    body1_->setDisplayFrameByName("Boss04_Body01_02.png");
    leftPod_->setDisplayFrameByName("Boss04_Body03_02.png");
    rightPod_->setDisplayFrameByName("Boss04_Body03_02.png");
    stage_ = BossStage::Destroyed;
    life_ = BossLife::Dying;
    hp_ = 0;
    stopAllActions();
    runBossEffect();
}

void CBossFour::runBossEffect() {
    flash_.endNow([&](engine::Color3B c) { tintTarget(c); });
    runExplosionChainOn(*effect_, target_.lock().get(), engine::weakCall(this, &CBossFour::CallbackEffect));
    if (life_ == BossLife::Dying) shrinkWhileDying(*this);
}

void CBossFour::CallbackEffect() {
    if (stage_ == BossStage::Destroyed) {
        hideThenRemove(*this, engine::weakCall(this, &CBossFour::removeBossSelf));
        return;
    }
    target_.reset();
    CallbackBoss();
}

void CBossFour::removeBossSelf() {
    life_ = BossLife::Removed;
    leaveBattle(*this);
}

void CBossFour::dumpState(skybolt::JsonWriter& out) const {
    dumpBossState(out, BOSS_04, life_, stage_, hp_, target_.lock().get(), getCurBoundbox());
}
