#include "game/bosses/CBossThree.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "game/bosses/BossExplosion.h"
#include "game/bosses/BossRules.h"
#include "game/bosses/EndlessScaling.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Repeat;
using engine::RepeatForever;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr float kTopInset = 70.f;
// Hit points of each stage (the endless level scales the same bases).
constexpr int kStageOneHp = 8000, kStageTwoHp = 8000, kStageThreeHp = 9000;
// Parts: body 1 the centre hull, 2 the left sponson, 3 the right sponson, 4 the prow.
constexpr int kCentre = 1, kLeftSponson = 2, kRightSponson = 3, kProw = 4;
const char* const kIntact[4] = {"Boss03_Body01_01.png", "Boss03_Body02_01.png", "Boss03_Body03_01.png",
                                "Boss03_Body04_01.png"};
const char* const kDamaged[4] = {"Boss03_Body01_02.png", "Boss03_Body02_02.png", "Boss03_Body03_02.png",
                                 "Boss03_Body04_02.png"};
constexpr int kTopZ = 34;  // the hidden base and the effect holder, over the hulls
const Vec2 kPartAt[4] = {{0.5f, 0.627f}, {0.22f, 0.66f}, {0.78f, 0.66f}, {0.5f, 0.127f}};
// Entry.
constexpr float kEntryScale = 1.5f;
constexpr float kEntryWait = 3.f, kEntryRise = 3.f, kEntryShrink = 1.f, kEntrySettle = 2.f, kEntrySlide = 0.5f;
// Stage one.
constexpr float kPatrolLeg = 2.f;
constexpr float kFanGap = 1.f, kFirstFireTimer = 1.f;
constexpr int kFanBullets = 8;
constexpr float kFanStep = 0.22857143f, kFanLeft = -0.8f, kFanMuzzle = 0.4f;
constexpr float kShotSpeed = 150.f;
constexpr int kShotDamage = 12;
// Stage two.
constexpr int kStreamDirections = 6, kShotsPerDirection = 8;
constexpr float kStreamStep = 18.f, kStreamGap = 0.1f;
// Stage three.
constexpr int kSweepSteps = 8;
constexpr float kSweepStep = 90.f / 7.f, kSweepGap = 0.1f;
// Rockets, stages two and three.
constexpr float kRocketGap = 2.f;
constexpr int kRocketDamage = 22;
// Resting points after each break.
constexpr float kRestY = 0.65f, kFirstRestX = 0.75f, kSecondRestX = 0.25f, kRestMove = 2.f;
// Drawing only: a sponson shows only while it is the target, when the boss stands where it
// fits on the screen; otherwise it is stowed in its bay in the hull (whose picture draws the bay).
constexpr float kDeploy = 1.f, kBlownOff = 1.f;

const Vec2 kDownLeft = Vec2{-1.f, -1.f}.normalized();
}  // namespace

// ---- the parts and the entry ----------------------------------------------------------

void CBossThree::onEnter() {
    addBase(kSize, "Boss03_Base.png", kTopZ);
    base()->setVisible(false);  // the hulls show the boss
    for (int i = 0; i < 4; ++i) {
        body_[i] = engine::Sprite::createWithFrameName(kIntact[i]);
        body_[i]->setPosition(kPartAt[i].x * kSize.width, kPartAt[i].y * kSize.height);
        addChild(body_[i]);
    }
    body_[kLeftSponson - 1]->setOpacity(0);
    body_[kRightSponson - 1]->setOpacity(0);
    addEffectHolder(kTopZ);

    setPosition(0.f, -kSize.height);
    setScale(kEntryScale);
    fireTimer_.setLimit(kFanGap);
    fireTimer_.setElapsed(kFirstFireTimer);
    const float w = winSize().width, h = winSize().height;
    beginEntry(bossStageHitPoints(kStageOneHp, kStageOneHp),
               {DelayTime::create(kEntryWait), MoveTo::create(kEntryRise, {0.5f * w, 1.2f * h - kTopInset}),
                engine::Spawn::create(engine::ScaleTo::create(kEntryShrink, 1.f),
                                      MoveTo::create(kEntrySettle, {0.5f * w, h - kTopInset})),
                MoveTo::create(kEntrySlide, {0.2f * w, h - kTopInset})});
}

void CBossThree::updateStage(float dt) {
    if (stage() == BossStage::StageOne) {
        if (fireTimer_.tick(dt)) fireFan();
    } else if (stage() == BossStage::StageTwo || stage() == BossStage::StageThree) {
        if (fireTimer_.tick(dt)) fireRocket();
    }
}

// ---- stage one: fans from the prow while it patrols under the top edge; the prow is the target

void CBossThree::startStageOne() {
    const float w = winSize().width, h = winSize().height;
    runStageOneMove(RepeatForever::create(Sequence::create(
        MoveTo::create(kPatrolLeg, {0.8f * w, h - kTopInset}), MoveTo::create(kPatrolLeg, {0.2f * w, h - kTopInset}))));
    setTarget(body_[kProw - 1]);
}

void CBossThree::fireFan() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 muzzle = position() - Vec2{0.f, kSize.height * kFanMuzzle};
    for (int i = 0; i < kFanBullets; ++i) {
        const Vec2 dir = Vec2{float(i) * kFanStep + kFanLeft, -1.f}.normalized();
        fireBossBullet(*layer, BULLET_03, bossShot(kShotSpeed, dir, kShotDamage), muzzle);
    }
}

void CBossThree::breakStageOne() {
    setHitPoints(bossStageHitPoints(kStageTwoHp, kStageTwoHp));
    body_[kCentre - 1]->setDisplayFrameByName(kDamaged[kCentre - 1]);
    body_[kProw - 1]->setDisplayFrameByName(kDamaged[kProw - 1]);
    restAndExplode(kFirstRestX);
    deploy(kLeftSponson);
}

// ---- stage two: it stands; eight shots per direction from the left sponson, the target ---

void CBossThree::startStageTwo() {
    fireTimer_.setLimit(kRocketGap);
    directionCounter_ = 0;
    auto fire = [this] { return CallFunc::create(engine::weakCall(this, &CBossThree::stageTwoFire)); };
    auto rest = Repeat::create(Sequence::create(DelayTime::create(kStreamGap), fire()), kShotsPerDirection - 1);
    runAction(RepeatForever::create(Sequence::create(
        CallFunc::create(engine::weakCall(this, &CBossThree::stageTwoDirection)), fire(), rest)));
    setTarget(body_[kLeftSponson - 1]);
}

void CBossThree::stageTwoDirection() {
    const Vec2 dir = rotatedCounterClockwise(kDownLeft, float(directionCounter_) * kStreamStep);
    stream_ = bossShot(kShotSpeed, dir, kShotDamage, BULLET_03);
    if (++directionCounter_ >= kStreamDirections) directionCounter_ = 0;
}

void CBossThree::stageTwoFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    fireBossBullet(*layer, static_cast<BULLET_KINDS>(stream_.mode), stream_, partInLayer(kLeftSponson));
}

// Rockets in stages two and three.
void CBossThree::fireRocket() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 start = stage() == BossStage::StageTwo ? Vec2{-1.f, 0.f} : Vec2{1.f, 0.f};
    fireBossRocket(*layer, position(), start, kRocketDamage);
}

void CBossThree::breakStageTwo() {
    setHitPoints(bossStageHitPoints(kStageThreeHp, kStageThreeHp));
    body_[kLeftSponson - 1]->setDisplayFrameByName(kDamaged[kLeftSponson - 1]);
    stopAllActions();  // the stream ends
    restAndExplode(kSecondRestX);
    // The broken sponson is blown off before the move would take it past the left edge.
    body_[kLeftSponson - 1]->runAction(engine::FadeOut::create(kBlownOff));
    deploy(kRightSponson);
}

void CBossThree::restAndExplode(float restX) {
    runAction(MoveTo::create(kRestMove, {restX * winSize().width, kRestY * winSize().height - kTopInset}));
    runBossEffect();
}

// Once the boss stands at its resting point (the explosion chain is far longer than the move).
void CBossThree::deploy(int sponson) {
    body_[sponson - 1]->runAction(Sequence::create(DelayTime::create(kRestMove), engine::FadeIn::create(kDeploy)));
}

// ---- stage three: it stands; the right sponson sweeps, and is the target -----------------

void CBossThree::startStageThree() {
    directionCounter_ = 0;
    runAction(RepeatForever::create(Sequence::create(
        CallFunc::create(engine::weakCall(this, &CBossThree::stageThreeFire)), DelayTime::create(kSweepGap))));
    setTarget(body_[kRightSponson - 1]);
}

void CBossThree::stageThreeFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 dir = rotatedCounterClockwise(kDownLeft, float(directionCounter_) * kSweepStep);
    if (++directionCounter_ >= kSweepSteps) directionCounter_ = 0;
    fireBossBullet(*layer, BULLET_03, bossShot(kShotSpeed, dir, kShotDamage, BULLET_03), partInLayer(kRightSponson));
}

// ---- death ---------------------------------------------------------------------------

void CBossThree::showDeath() { body_[kRightSponson - 1]->setDisplayFrameByName(kDamaged[kRightSponson - 1]); }

// A part's centre in the battle layer (the boss at scale 1 in every stage).
Vec2 CBossThree::partInLayer(int n) const { return bossCorner(*this) + body_[n - 1]->position(); }
