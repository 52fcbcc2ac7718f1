#include "game/bosses/CBossSix.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "game/bosses/BossAim.h"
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
// Hit points: campaign values, and the endless level's bases.
constexpr int kStageOneHp = 27500, kStageOneEndlessHp = 10000;
constexpr int kStageTwoHp = 27500, kStageTwoEndlessHp = 15000;
// Parts (fractions of the content size); body 1 sits on the bottom edge.
constexpr int kTopZ = 34;  // the hidden base and the effect holder
const Vec2 kStripAt{0.5f, 0.385f};
const Vec2 kLeftWingAt{0.195f, 0.633f}, kRightWingAt{0.805f, 0.633f};
const Vec2 kLeftEngineAt{0.355f, 0.287f}, kRightEngineAt{0.645f, 0.287f};
const Vec2 kLeftTurretAt{0.355f, 0.487f}, kRightTurretAt{0.645f, 0.487f};
const Vec2 kTurretAnchor{0.5f, 0.755f};
constexpr float kLeft = -1.f, kRight = 1.f;
// Entry: the dive from above the top-right corner.
constexpr float kEntryScale = 2.5f;
constexpr float kEntryWait = 3.f, kEntryDive = 3.f, kEntrySettle = 2.f;
constexpr float kDiveY = 0.7f, kHangY = 0.8f;
// Stage one's volleys: four pairs 0.2 s apart, then a 1.5 s pause.
constexpr int kVolleysPerRound = 4, kVolleyDirections = 4;
constexpr float kVolleyGap = 0.2f, kRoundPause = 1.5f;
constexpr float kVolleyGunX = 0.145f, kVolleyGunY = 0.398f;
constexpr float kVolleySpeed = 150.f;
constexpr int kShotDamage = 18;
// The turrets: a turn, then a laser each, once a second.
constexpr float kTurretPivotX = 0.15f;
constexpr float kTurnTime = 0.5f, kAfterTurn = 0.5f, kAfterFire = 0.5f;
constexpr float kLaserSpeed = 150.f, kMuzzle = 56.f;
constexpr int kLaserDamage = 28;
// Stage two.
constexpr float kRocketGap = 2.f, kFirstRocketTimer = 1.f;
constexpr int kRocketDamage = 28;
constexpr float kRingGap = 2.f, kRingSpeed = 300.f, kRingStep = 45.f, kRingMuzzle = 0.034f;
constexpr int kRingBullets = 8;
}  // namespace

// ---- the parts and the entry: the dive from above the top-right corner ------------------

void CBossSix::onEnter() {
    addBase(kSize, "Boss06_Base.png", kTopZ);
    base()->setVisible(false);  // only a picture of the whole
    const Vec2 centre = base()->position();
    auto at = [](Vec2 f) { return Vec2{f.x * kSize.width, f.y * kSize.height}; };
    strip_ = engine::Sprite::create();
    strip_->setContentSize(kStripSize);
    strip_->setPosition(at(kStripAt));
    addChild(strip_);
    auto part = [this](const char* frame, Vec2 where) {
        auto s = engine::Sprite::createWithFrameName(frame);
        s->setPosition(where);
        addChild(s);
        return s;
    };
    body_[0] = engine::Sprite::createWithFrameName("Boss06_Body01_01.png");
    body_[0]->setPosition(centre.x, body_[0]->contentSize().height * 0.5f);
    addChild(body_[0]);
    body_[1] = part("Boss06_Body02_01.png", at(kLeftWingAt));
    body_[2] = part("Boss06_Body03_01.png", at(kRightWingAt));
    leftEngine_ = part("Boss06_Body04_01.png", at(kLeftEngineAt));
    rightEngine_ = part("Boss06_Body04_01.png", at(kRightEngineAt));
    leftTurret_ = part("Boss06_Gun01_01.png", at(kLeftTurretAt));
    rightTurret_ = part("Boss06_Gun01_01.png", at(kRightTurretAt));
    leftTurret_->setAnchorPoint(kTurretAnchor);
    rightTurret_->setAnchorPoint(kTurretAnchor);
    addEffectHolder(kTopZ);

    const float w = winSize().width, h = winSize().height;
    setPosition(w, h + kSize.height - kTopInset);
    setScale(kEntryScale);
    rocketTimer_.setLimit(kRocketGap);
    rocketTimer_.setElapsed(kFirstRocketTimer);
    ringTimer_.setLimit(kRingGap);
    ringTimer_.reset();
    beginEntry(bossStageHitPoints(kStageOneHp, kStageOneEndlessHp),
               {DelayTime::create(kEntryWait), MoveTo::create(kEntryDive, {0.5f * w, kDiveY * h - kTopInset}),
                engine::Spawn::create(engine::ScaleTo::create(kEntrySettle, 1.f),
                                      MoveTo::create(kEntrySettle, {0.5f * w, kHangY * h - kTopInset}))});
}

// The strip is the only hit box, whichever part is drawn over it.
engine::Rect CBossSix::getCurBoundbox() const { return partBoxInLayer(*this, strip_.get()); }

void CBossSix::updateStage(float dt) {
    if (stage() == BossStage::StageTwo) {
        if (rocketTimer_.tick(dt)) fireRocket();
        if (ringTimer_.tick(dt)) fireRing();
    }
}

// ---- stage one: volleys of four-way pairs, the turrets all fight long; the chain of its
// break plays on the left engine ------------------------------------------------------------

void CBossSix::startStageOne() {
    runStageOneMove(RepeatForever::create(Sequence::create(
        Repeat::create(Sequence::create(CallFunc::create(engine::weakCall(this, &CBossSix::stageOneFire)),
                                        DelayTime::create(kVolleyGap)),
                       kVolleysPerRound),
        DelayTime::create(kRoundPause))));
    runAction(RepeatForever::create(Sequence::create(
        CallFunc::create(engine::weakCall(this, &CBossSix::lockToTarget)), DelayTime::create(kAfterTurn),
        CallFunc::create(engine::weakCall(this, &CBossSix::lockFire)), DelayTime::create(kAfterFire))));
    setTarget(leftEngine_);
}

void CBossSix::stageOneFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const float y = position().y - kSize.height * kVolleyGunY;
    const float dx = kSize.width * kVolleyGunX;
    for (int i = 0; i < kVolleyDirections; ++i) {
        const Vec2 dir = Vec2{float(i) * 2.f / 3.f - 1.f, -1.f}.normalized();
        fireBossBullet(*layer, BULLET_03, bossShot(kVolleySpeed, dir, kShotDamage), {position().x - dx, y});
        fireBossBullet(*layer, BULLET_03, bossShot(kVolleySpeed, dir, kShotDamage), {position().x + dx, y});
    }
}

// Where a turret aims and fires from: beside the centre, at the boss's height.
Vec2 CBossSix::turretPivot(float side) const {
    return position() + Vec2{side * kSize.width * kTurretPivotX, 0.f};
}

void CBossSix::lockToTarget() {
    aimTurret(*leftTurret_, kLeft);
    aimTurret(*rightTurret_, kRight);
}

void CBossSix::aimTurret(engine::Sprite& turret, float side) {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    turnGunToPlayer(turret, *layer, turretPivot(side), kTurnTime);
}

void CBossSix::lockFire() {
    fireTurret(*leftTurret_, kLeft);
    fireTurret(*rightTurret_, kRight);
}

void CBossSix::fireTurret(const engine::Sprite& turret, float side) {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    fireGunLaser(*layer, turretPivot(side), turret.rotation(), kMuzzle, kLaserSpeed, kLaserDamage, ZOrder::Enemy);
}

// The volleys stop with stage one's movement; the turrets keep firing.
void CBossSix::breakStageOne() {
    setHitPoints(bossStageHitPoints(kStageTwoHp, kStageTwoEndlessHp));
    leftEngine_->setDisplayFrameByName("Boss06_Body04_02.png");
    rightEngine_->setDisplayFrameByName("Boss06_Body04_02.png");
    runBossEffect();
}

// ---- stage two: the turret loop goes on, with rockets and rings; the chain plays on the
// right engine -------------------------------------------------------------------------------

void CBossSix::startStageTwo() { setTarget(rightEngine_); }

void CBossSix::fireRocket() {
    if (std::shared_ptr<engine::Node> layer = parent()) fireBossRocket(*layer, position(), {-1.f, 0.f}, kRocketDamage);
}

void CBossSix::fireRing() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 muzzle = position() - Vec2{0.f, kSize.height * kRingMuzzle};
    fireBossRing(*layer, muzzle, kRingBullets, kRingStep, kRingSpeed, kShotDamage, ZOrder::BossEffect);
}

// ---- death: the turret loop stops with all the boss's actions ------------------------------

void CBossSix::showDeath() {
    body_[1]->setDisplayFrameByName("Boss06_Body02_02.png");
    body_[2]->setDisplayFrameByName("Boss06_Body03_02.png");
    body_[0]->setDisplayFrameByName("Boss06_Body01_02.png");
    leftTurret_->setDisplayFrameByName("Boss06_Gun01_02.png");
    rightTurret_->setDisplayFrameByName("Boss06_Gun01_02.png");
    setHitPoints(0);
}
