/*
 * Runs a boss fight in which the same pair of wings opens, fires, breaks off and ends up as two
 * free-standing guns. The entry sequence and stage loops are action sequences, while updateStage
 * times the rings and the spiral from frame time. Control passes through fireWeapon twice: once
 * from the entry to open the wings, and once from the right wing's blast to launch them, after
 * which the landing reports to the base class through CallbackBoss. The two wing pointers are weak
 * and are rebound to new sprites at each step, so code that uses them locks and checks them first.
 * The counter shots_ and the timer fireTimer_ serve both stages with different meanings.
 */
#include "game/bosses/CBossTwo.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossRules.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Repeat;
using engine::RepeatForever;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr float kTopInset = 70.f;  // every resting height is measured 70 points below a fraction of h
// Entry.
constexpr float kEntryScale = 0.2f;
constexpr float kEntryWait = 3.f, kEntryDive = 3.f, kEntryGrow = 3.f, kEntryHold = 3.f, kEntrySlide = 0.5f;
// The opening takes 1 s and starts with the 3 s hold, so the wings are fully spread before the
// slide begins.
constexpr float kWingOpenTime = 1.f, kWingSpread = 43.f;
// Parts, as fractions of the base picture.
constexpr float kPropellerY = 0.387f, kWingY = 0.271f, kPropellerTurn = 0.5f;
constexpr int kBaseZ = 34;  // the base and the effect holder, over the wings
// The first two order the wings among the boss's own children, so broken wings drop behind the
// body; the third orders the launched wings in the battle layer.
constexpr int kWingZ = 33, kBrokenWingZ = -1, kDetachedWingZ = 31;
const Vec2 kLeftMuzzle{-10.f, -28.f}, kRightMuzzle{10.f, -28.f};
// Stage one.
constexpr int kPairsPerPass = 8;
constexpr float kPairGap = 0.1f, kPassTime = 2.f;
constexpr float kPairSpeed = 150.f;
// The delay is counted from the end of the previous burst, the gap between rings within one.
constexpr float kRingDelay = 5.f, kRingGap = 0.5f;
constexpr int kRingsPerBurst = 3, kRingBullets = 30;
// The step must match the bullet count to close the circle: 30 bullets at 12 degrees make 360.
constexpr float kRingStep = 12.f, kRingSpeed = 200.f, kFirstFireTimer = 0.5f;
// Transition.
constexpr float kRightBlastDelay = 1.f, kLaunchDelay = 2.f;  // the left wing blows at once
constexpr float kWingFlight = 2.f, kWingPause = 2.f, kWingSpin = 360.f;
// Stage two.
constexpr float kPatrolLeg = 1.f, kLaserGap = 0.32f;
constexpr int kLasersPerStop = 3;
constexpr float kLaserSpeed = 200.f;
constexpr float kSpiralGap = 0.1f, kSpiralStep = 12.f, kSpiralSpeed = 140.f;
// Thirty pairs at 12 degrees bring the spiral round to 360, so resetting the count causes no jump
// in the pattern.
constexpr int kSpiralPairs = 30;
// Death.
constexpr int kDeathPoints = 5;
constexpr int kDamage = 10;

engine::AnimationPtr wingBlast() { return engine::Animation::fromPattern("Explode01_", 2, 0.066f, true); }
}  // namespace

// ---- the parts and the entry ----------------------------------------------------------

void CBossTwo::onEnter() {
    addBase(kSize, "Boss02_Base.png", kBaseZ);
    const engine::Size b = base()->contentSize();
    auto propeller = engine::Sprite::createWithFrameName("Boss02_Propeller.png");
    propeller->setPosition(b.width * 0.5f, b.height * kPropellerY);
    // The propeller hangs on the base and uses its coordinates, while the wings below are children
    // of the boss, so they can be removed or reordered without touching the base.
    base()->addChild(propeller);
    propeller->runAction(RepeatForever::create(engine::RotateBy::create(kPropellerTurn, 360.f)));
    auto left = engine::Sprite::createWithFrameName("Boss02_WL02_01.png");
    auto right = engine::Sprite::createWithFrameName("Boss02_WR02_01.png");
    for (const auto& wing : {left, right}) {
        wing->setPosition(b.width * 0.5f, b.height * kWingY);
        addChild(wing, kWingZ);
    }
    leftWing_ = left;
    rightWing_ = right;
    addEffectHolder(kBaseZ);

    const float w = winSize().width, h = winSize().height;
    setPosition(0.5f * w, h + b.height - kTopInset);
    setScale(kEntryScale);
    fireTimer_ = kFirstFireTimer;
    stageTimer_ = 0.f;
    shots_ = 0;
    // The last move ends at 0.3 of the width, which is the left end of stage one's patrol, so its
    // first volley is fired from there and its first pass goes right.
    beginEntry(kHitPoints,
               {DelayTime::create(kEntryWait), MoveTo::create(kEntryDive, {0.5f * w, 0.5f * h - kTopInset}),
                engine::Spawn::create(engine::ScaleTo::create(kEntryGrow, 1.f),
                                      MoveTo::create(kEntryGrow, {0.5f * w, 0.7f * h - kTopInset})),
                CallFunc::create(engine::weakCall(this, &CBossTwo::fireWeapon)), DelayTime::create(kEntryHold),
                MoveTo::create(kEntrySlide, {0.3f * w, 0.7f * h - kTopInset})});
}

// In the entry it opens the wings; in the transition it launches them.
void CBossTwo::fireWeapon() {
    // The stage decides what the call means, so one callback serves both sequences; in any other
    // stage it does nothing.
    if (stage() == BossStage::Entering) {
        auto left = leftWing_.lock(), right = rightWing_.lock();
        if (!left || !right || !base()) return;
        // Both wings start at the middle of the base and move 43 points outwards, keeping their
        // height.
        const float mid = base()->contentSize().width * 0.5f, y = left->position().y;
        left->runAction(MoveTo::create(kWingOpenTime, {mid - kWingSpread, y}));
        right->runAction(MoveTo::create(kWingOpenTime, {mid + kWingSpread, y}));
    } else if (stage() == BossStage::FirstTransition) {
        launchWings();
    }
}

void CBossTwo::updateStage(float dt) {
    if (stage() == BossStage::StageOne) {
        stageTimer_ += dt;
        fireTimer_ += dt;
        // With the default values the first ring comes just after 5 s, as fireTimer_ is long past
        // its gap by then. The next two follow about 0.5 s apart, and the third clears
        // stageTimer_, so a new burst starts about 5 s later.
        if (stageTimer_ > kRingDelay && fireTimer_ > kRingGap) {
            fireTimer_ = 0.f;
            fireRing();
            if (++shots_ >= kRingsPerBurst) {
                stageTimer_ = 0.f;
                shots_ = 0;
            }
        }
    } else if (stage() == BossStage::StageTwo) {
        fireTimer_ += dt;
        if (fireTimer_ > kSpiralGap) {
            // The excess over the gap is dropped, so at most one pair leaves per frame and a low
            // frame rate slows the spiral instead of bunching it.
            fireTimer_ = 0.f;
            fireSpiralPair();
        }
    }
}

// ---- stage one: pairs from the wings on the way across, rings in bursts -----------------

void CBossTwo::startStageOne() {
    const float w = winSize().width, h = winSize().height;
    auto pairs = [this] {
        return Repeat::create(Sequence::create(CallFunc::create(engine::weakCall(this, &CBossTwo::stageOneFire)),
                                               DelayTime::create(kPairGap)),
                              kPairsPerPass);
    };
    // The boss stands during each volley, 8 pairs at 0.1 s or 0.8 s, then crosses in 2 s without
    // firing pairs; a full round trip takes about 5.6 s.
    runStageOneMove(RepeatForever::create(
        Sequence::create(pairs(), MoveTo::create(kPassTime, {0.7f * w, 0.7f * h - kTopInset}), pairs(),
                         MoveTo::create(kPassTime, {0.3f * w, 0.7f * h - kTopInset}))));
}

void CBossTwo::stageOneFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    // Without a player position the shots go towards the layer's origin.
    const Vec2 aim = playerPosition(*layer).value_or(Vec2{0.f, 0.f});
    for (auto [wing, offset] : {std::pair{leftWing_.lock(), kLeftMuzzle}, std::pair{rightWing_.lock(), kRightMuzzle}}) {
        if (!wing) continue;
        // The wing is still a child of the boss here, so its position has to be converted before
        // the offset is added. Each muzzle aims separately, so the two shots converge on the
        // plane.
        const Vec2 muzzle = convertToWorldSpace(wing->position()) + offset;
        fireBossBullet(*layer, BULLET_04, bossShot(kPairSpeed, (aim - muzzle).normalized(), kDamage), muzzle);
    }
}

void CBossTwo::fireRing() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    fireBossRing(*layer, position(), kRingBullets, kRingStep, kRingSpeed, kDamage);
}

// ---- the wings break off, blow up and fly to the top corners ------------------------------

void CBossTwo::breakStageOne() {
    // Stage two starts with the same hit points as stage one.
    setHitPoints(kHitPoints);
    auto oldLeft = leftWing_.lock(), oldRight = rightWing_.lock();
    // The positions are read before the old sprites go, so the broken wings appear exactly where
    // the whole ones were; a missing wing falls back to the zero point.
    const Vec2 leftAt = oldLeft ? oldLeft->position() : Vec2{}, rightAt = oldRight ? oldRight->position() : Vec2{};
    if (oldLeft) removeChild(oldLeft, true);
    if (oldRight) removeChild(oldRight, true);
    auto left = engine::Sprite::createWithFrameName("Boss02_WL02_02.png");
    left->setPosition(leftAt);
    addChild(left, kBrokenWingZ);
    auto right = engine::Sprite::createWithFrameName("Boss02_WR02_02.png");
    right->setPosition(rightAt);
    addChild(right, kBrokenWingZ);
    leftWing_ = left;
    rightWing_ = right;

    // Blast sprites left from an earlier call are removed, so they cannot pile up.
    for (auto* blast : {&leftBlast_, &rightBlast_})
        if (auto old = blast->lock()) removeChild(old, true);
    auto leftBlast = engine::Sprite::create();
    leftBlast->setPosition(leftAt + kLeftMuzzle);
    addChild(leftBlast);
    auto rightBlast = engine::Sprite::create();
    rightBlast->setPosition(rightAt + kRightMuzzle);
    addChild(rightBlast);
    leftBlast_ = leftBlast;
    rightBlast_ = rightBlast;

    leftBlast->runAction(engine::Animate::create(wingBlast()));
    // The right blast also drives the transition: 1 s of waiting, its animation, 2 s more, then
    // fireWeapon, which launches the wings if the stage is still FirstTransition. Shortening this
    // sequence brings the launch forward.
    rightBlast->runAction(Sequence::create(DelayTime::create(kRightBlastDelay), engine::Animate::create(wingBlast()),
                                           DelayTime::create(kLaunchDelay),
                                           CallFunc::create(engine::weakCall(this, &CBossTwo::fireWeapon))));
}

void CBossTwo::launchWings() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const float w = winSize().width, h = winSize().height;
    auto left = engine::Sprite::createWithFrameName("Boss02_WL01_01.png");
    auto right = engine::Sprite::createWithFrameName("Boss02_WR01_01.png");
    left->setPosition(position());
    right->setPosition(position());
    // The flying wings belong to the layer, not the boss, so they stay in their corners while the
    // body patrols. They also need removing separately at death.
    layer->addChild(left, kDetachedWingZ);
    layer->addChild(right, kDetachedWingZ);
    leftWing_ = left;
    rightWing_ = right;
    left->runAction(RepeatForever::create(engine::RotateBy::create(1.f, kWingSpin)));
    right->runAction(RepeatForever::create(engine::RotateBy::create(1.f, -kWingSpin)));
    left->runAction(MoveTo::create(kWingFlight, {0.2f * w, 0.8f * h - kTopInset}));
    auto landed = engine::weakCall<FightingBoss>(this, &FightingBoss::CallbackBoss);
    // Only the right wing reports the landing, 4 s after launch: 2 s of flight and 2 s of pause.
    // Both flights last equally long, so the left wing has arrived too.
    right->runAction(Sequence::create(MoveTo::create(kWingFlight, {0.8f * w, 0.8f * h - kTopInset}),
                                      DelayTime::create(kWingPause), CallFunc::create(landed)));
}

// ---- stage two: the body patrols dropping lasers, the wings spin a double spiral ----------

void CBossTwo::startStageTwo() {
    const float w = winSize().width, h = winSize().height;
    auto lasers = [this] {
        return Repeat::create(Sequence::create(CallFunc::create(engine::weakCall(this, &CBossTwo::stageTwoFire)),
                                               DelayTime::create(kLaserGap)),
                              kLasersPerStop);
    };
    // The body flies a triangle, top centre, lower left, lower right, dropping three lasers at
    // each corner. A lap takes about 5.9 s: three legs of 1 s and nine gaps of 0.32 s.
    runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(kPatrolLeg, {0.5f * w, 0.9f * h - kTopInset}), lasers(),
        MoveTo::create(kPatrolLeg, {0.3f * w, 0.7f * h - kTopInset}), lasers(),
        MoveTo::create(kPatrolLeg, {0.7f * w, 0.7f * h - kTopInset}), lasers())));
    // Stage one may have ended in mid-burst with a count of 1 or 2, which would otherwise turn the
    // first pair by 12 or 24 degrees.
    shots_ = 0;  // the spiral starts straight up
}

void CBossTwo::stageTwoFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer || !base()) return;
    const Vec2 muzzle = position() - Vec2{0.f, base()->contentSize().height * 0.5f};
    fireBossBullet(*layer, BULLET_LASER, bossShot(kLaserSpeed, {0.f, -1.f}, kDamage), muzzle);
}

void CBossTwo::fireSpiralPair() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    // The two wings turn in opposite directions from straight up, so the spirals mirror each
    // other. At a count of 3 the turn is 36 degrees: the left wing fires 36 degrees to the right
    // of up, the right wing 36 degrees to the left.
    const float turn = float(shots_) * kSpiralStep;
    // The launched wing is a child of the layer, so its position serves as the muzzle without
    // conversion. Each wing is checked on its own, so one can fire without the other.
    if (auto left = leftWing_.lock())
        fireBossBullet(*layer, BULLET_04, bossShot(kSpiralSpeed, rotatedClockwise({0.f, 1.f}, turn), kDamage),
                       left->position());
    if (auto right = rightWing_.lock())
        fireBossBullet(*layer, BULLET_04,
                       bossShot(kSpiralSpeed, rotatedCounterClockwise({0.f, 1.f}, turn), kDamage), right->position());
    if (++shots_ >= kSpiralPairs) shots_ = 0;
}

// ---- death: a shorter chain over the whole body, and the boss goes as soon as it ends ----

void CBossTwo::playChain(std::function<void()> done) {
    runExplosionChain(*effectHolder(), {0.f, 0.f}, contentSize(), kDeathPoints, std::move(done));
}

void CBossTwo::afterLastChain() {
    // After the launch the wings are the layer's children and would stay on screen if only the
    // boss were removed. They go first, while the boss and its wing pointers are still there to
    // use.
    for (auto* wing : {&leftWing_, &rightWing_})
        if (auto w = wing->lock()) w->removeFromParent(true);
    removeBossSelf();
}
