/*
 * Fights in two stages, with attacks driven from two places: updateStage ticks the timers for
 * pairs, rockets and rings, while a repeating action pours stage two's stream. fireTimer_ serves
 * the pairs first and the rockets later, and ringTimer_ runs through both stages. onEnter has to
 * build the parts before a stage starts, because targets, muzzles and damage frames all use them.
 * Breaking stage one sets the hit points for stage two, whose start then moves the target from the
 * rear hull to the front one.
 */
#include "game/bosses/CBossFour.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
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
constexpr float kRocketGap = 2.f;
constexpr int kRocketDamage = 24;
constexpr int kStreamDirections = 6;
constexpr float kStreamStep = 18.f, kStreamGap = 0.2f;
constexpr float kStreamSlowest = 150.f, kStreamSpeedRange = 100.f;
constexpr int kDamage = 14;
// Resting point of stage two; death.
constexpr float kRestY = 0.65f, kRestMove = 2.f;

// Unit length, like the straight-down vector, so a diagonal shot gets no extra speed from its
// direction.
const Vec2 kDownLeft = Vec2{-1.f, -1.f}.normalized();
const Vec2 kDownRight = Vec2{1.f, -1.f}.normalized();
}  // namespace

// ---- the parts and the entry ----------------------------------------------------------

void CBossFour::onEnter() {
    addBase(kSize, "Boss04_Base.png", kTopZ);
    base()->setVisible(false);  // the hulls and pods show the boss
    // Turns a fraction of the content size into a position inside the boss: the left pod lands at
    // about (38, 174) of 404 by 290.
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
    addEffectHolder(kTopZ);

    const float w = winSize().width, h = winSize().height;
    // Starts wholly below the screen at the right edge; the entry moves leave from here.
    setPosition(w, -kSize.height);
    setScale(kEntryScale);
    // The pairs begin with their full 1 s gap already elapsed, whereas the rings start their 2 s
    // afresh.
    fireTimer_.setLimit(kPairGap);
    fireTimer_.setElapsed(kFirstFireTimer);
    ringTimer_.setLimit(kRingGap);
    ringTimer_.reset();
    // With a window 800 high, it climbs to y = 890, above the top edge, then shrinks to scale 1
    // while coming down to 570. The last slide ends at 0.3 of the width, where the patrol's first
    // leg begins.
    beginEntry(bossStageHitPoints(kStageOneHp, kStageOneEndlessHp),
               {DelayTime::create(kEntryWait), MoveTo::create(kEntryRise, {0.5f * w, 1.2f * h - kTopInset}),
                engine::Spawn::create(engine::ScaleTo::create(kEntrySettle, 1.f),
                                      MoveTo::create(kEntrySettle, {0.5f * w, kPatrolY * h - kTopInset})),
                MoveTo::create(kEntrySlide, {0.3f * w, kPatrolY * h - kTopInset})});
}

void CBossFour::updateStage(float dt) {
    // Outside the two stages neither timer is ticked, so entry and transition time doesn't count
    // towards a shot. Both may fire in the same frame.
    if (stage() == BossStage::StageOne || stage() == BossStage::StageTwo) {
        if (fireTimer_.tick(dt)) {
            if (stage() == BossStage::StageOne) firePairs();
            else fireRocket();
        }
        if (ringTimer_.tick(dt)) fireRing();
    }
}

// ---- stage one: it patrols with pairs and rings; the rear hull is the target ------------

void CBossFour::startStageOne() {
    const float w = winSize().width, h = winSize().height;
    runStageOneMove(RepeatForever::create(
        Sequence::create(MoveTo::create(kPatrolLeg, {0.7f * w, kPatrolY * h - kTopInset}),
                         MoveTo::create(kPatrolLeg, {0.3f * w, kPatrolY * h - kTopInset}))));
    setTarget(body2_);
}

void CBossFour::firePairs() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    // Both guns fire along the same direction, so a pair flies parallel, this far either side of
    // the centre.
    const float spread = bottomPod_->contentSize().width * kPairSpread;
    const float y = position().y - kSize.height * 0.5f;
    for (Vec2 dir : {kDownLeft, Vec2{0.f, -1.f}, kDownRight}) {
        fireBossBullet(*layer, BULLET_03, bossShot(kPairSpeed, dir, kDamage), {position().x - spread, y});
        fireBossBullet(*layer, BULLET_03, bossShot(kPairSpeed, dir, kDamage), {position().x + spread, y});
    }
}

// Rings in both stages.
void CBossFour::fireRing() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    // About 10 points below the boss's position. Eight bullets at 45 degrees close the circle
    // exactly; changing the count means changing the step too.
    const Vec2 muzzle = position() - Vec2{0.f, kSize.height * kRingMuzzle};
    fireBossRing(*layer, muzzle, kRingBullets, kRingStep, kRingSpeed, kDamage, ZOrder::BossEffect);
}

void CBossFour::breakStageOne() {
    setHitPoints(bossStageHitPoints(kStageTwoHp, kStageTwoEndlessHp));
    body2_->setDisplayFrameByName("Boss04_Body02_02.png");
    bottomPod_->setDisplayFrameByName("Boss04_Body03_02.png");
    // Goes to the middle at 0.65 of the height less the inset, y = 450 in a window 800 high; stage
    // two adds no move of its own.
    runAction(MoveTo::create(kRestMove, {0.5f * winSize().width, kRestY * winSize().height - kTopInset}));
    runBossEffect();
}

// ---- stage two: it stands; three stream shots per direction from the left pod, rockets
// and rings; the front hull is the target ------------------------------------------------

void CBossFour::startStageTwo() {
    fireTimer_.setLimit(kRocketGap);
    directionCounter_ = 0;
    auto fire = [this] { return CallFunc::create(engine::weakCall(this, &CBossFour::stageTwoFire)); };
    // The direction must come first, since the three shots read the stream_ it fills. They leave
    // at 0, 0.2 and 0.4 s, and with no delay at the end the next direction follows at once, so six
    // directions take about 2.4 s.
    runAction(RepeatForever::create(
        Sequence::create(CallFunc::create(engine::weakCall(this, &CBossFour::stageTwoDirection)), fire(),
                         DelayTime::create(kStreamGap), fire(), DelayTime::create(kStreamGap), fire())));
    setTarget(body1_);
}

void CBossFour::stageTwoDirection() {
    const float speed = kStreamSlowest + float(randomUnit()) * kStreamSpeedRange;
    // The counter runs from 0 to 5, turning the stream from down-left by 0, 18, up to 90 degrees,
    // which is down-right; then it jumps back to down-left instead of sweeping in reverse.
    const Vec2 dir = rotatedCounterClockwise(kDownLeft, float(directionCounter_) * kStreamStep);
    stream_ = bossShot(speed, dir, kDamage, BULLET_03);
    if (++directionCounter_ >= kStreamDirections) directionCounter_ = 0;
}

// From the bottom edge of the left pod.
void CBossFour::stageTwoFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    // The pod's position is relative to the boss, so the corner is added to reach layer
    // coordinates; this holds only at scale 1, which the entry has restored.
    const Vec2 muzzle = bossCorner(*this) + leftPod_->position() - Vec2{0.f, leftPod_->contentSize().height * 0.5f};
    // The mode stored by stageTwoDirection also serves as the bullet kind.
    fireBossBullet(*layer, static_cast<BULLET_KINDS>(stream_.mode), stream_, muzzle, ZOrder::BossEffect);
}

void CBossFour::fireRocket() {
    if (std::shared_ptr<engine::Node> layer = parent()) fireBossRocket(*layer, position(), {-1.f, 0.f}, kRocketDamage);
}

// ---- death ---------------------------------------------------------------------------

void CBossFour::showDeath() {
    // The rear hull and bottom pod already show damage from the first break, so these three frames
    // complete the wreck.
    body1_->setDisplayFrameByName("Boss04_Body01_02.png");
    leftPod_->setDisplayFrameByName("Boss04_Body03_02.png");
    rightPod_->setDisplayFrameByName("Boss04_Body03_02.png");
    setHitPoints(0);
}
