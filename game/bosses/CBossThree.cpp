#include "game/bosses/CBossThree.h"

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "engine/runtime/Director.h"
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
constexpr float kRocketGap = 2.f, kRocketSpeed = 250.f;
constexpr int kRocketDamage = 22;
// Resting points after each break.
constexpr float kRestY = 0.65f, kFirstRestX = 0.75f, kSecondRestX = 0.25f, kRestMove = 2.f;

const Vec2 kDownLeft = Vec2{-1.f, -1.f}.normalized();
}  // namespace

std::shared_ptr<CBossThree> CBossThree::createBoss() { return makeBoss<CBossThree>(); }

CBossThree::CBossThree() { bossStopsLevelMusic(); }

void CBossThree::createBossSprite() {
    bossWarning();
    win_ = engine::Director::shared().winSize();
    life_ = BossLife::Created;
    schedule(&CBossThree::UpdateBoss, "boss");
}

void CBossThree::onEnter() {
    base_ = addBossBase(*this, kSize, "Boss03_Base.png", kTopZ);
    base_->setVisible(false);  // only the flash's saved colour
    const Vec2 centre = base_->position();
    for (int i = 0; i < 4; ++i) {
        body_[i] = engine::Sprite::createWithFrameName(kIntact[i]);
        body_[i]->setPosition(kPartAt[i].x * kSize.width, kPartAt[i].y * kSize.height);
        addChild(body_[i]);
    }
    effect_ = engine::Sprite::create();
    effect_->setPosition(centre);
    addChild(effect_, kTopZ);

    setPosition(0.f, -kSize.height);
    setScale(kEntryScale);
    target_.reset();
    hp_ = bossStageHitPoints(kStageOneHp, kStageOneHp);
    fireTimer_.setLimit(kFanGap);
    fireTimer_.setElapsed(kFirstFireTimer);
    stage_ = BossStage::Entering;
    bossStartsMusic();

    const float w = win_.width, h = win_.height;
    runAction(Sequence::create(
        DelayTime::create(kEntryWait), MoveTo::create(kEntryRise, {0.5f * w, 1.2f * h - kTopInset}),
        engine::Spawn::create(engine::ScaleTo::create(kEntryShrink, 1.f),
                              MoveTo::create(kEntrySettle, {0.5f * w, h - kTopInset})),
        MoveTo::create(kEntrySlide, {0.2f * w, h - kTopInset}),
        CallFunc::create(engine::weakCall(this, &CBossThree::CallbackBoss))));
}

bool CBossThree::isCheck() const {
    return stage_ == BossStage::StageOne || stage_ == BossStage::StageTwo || stage_ == BossStage::StageThree;
}

engine::Rect CBossThree::getCurBoundbox() const { return partBoxInLayer(*this, target_.lock().get()); }

void CBossThree::UpdateBoss(float dt) {
    if (stage_ == BossStage::StageOne) {
        if (fireTimer_.tick(dt)) fireFan();
    } else if (stage_ == BossStage::StageTwo || stage_ == BossStage::StageThree) {
        if (fireTimer_.tick(dt)) fireRocket();
    }
    if (target_.lock()) flash_.update(dt, [&](engine::Color3B c) { tintTarget(c); });
    escorts_.update(dt, *this);
}

void CBossThree::underAttack(int damage) {
    if (!isCheck()) return;
    flash_.hit(base_->color(), [&](engine::Color3B c) { tintTarget(c); });
    hp_ -= damage;
    if (hp_ > 0) return;
    if (stage_ == BossStage::StageOne) breakProw();
    else if (stage_ == BossStage::StageTwo) breakLeftSponson();
    else die();
}

void CBossThree::tintTarget(engine::Color3B c) {
    if (auto part = target_.lock()) part->setColor(c);
}

void CBossThree::CallbackBoss() {
    if (stage_ == BossStage::Entering) startStageOne();
    else if (stage_ == BossStage::FirstTransition) startStageTwo();
    else if (stage_ == BossStage::SecondTransition) startStageThree();
}

// Patrols under the top edge; the prow is the target.
void CBossThree::startStageOne() {
    const float w = win_.width, h = win_.height;
    stageOneMove_ = runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(kPatrolLeg, {0.8f * w, h - kTopInset}), MoveTo::create(kPatrolLeg, {0.2f * w, h - kTopInset}))));
    target_ = body_[kProw - 1];
    life_ = BossLife::Fighting;
    stage_ = BossStage::StageOne;
}

// Stands; eight shots per direction from the left sponson, which is the target.
void CBossThree::startStageTwo() {
    fireTimer_.setLimit(kRocketGap);
    directionCounter_ = 0;
    auto fire = [this] { return CallFunc::create(engine::weakCall(this, &CBossThree::stageTwoFire)); };
    auto rest = Repeat::create(Sequence::create(DelayTime::create(kStreamGap), fire()), kShotsPerDirection - 1);
    runAction(RepeatForever::create(Sequence::create(
        CallFunc::create(engine::weakCall(this, &CBossThree::stageTwoDirection)), fire(), rest)));
    stage_ = BossStage::StageTwo;
    target_ = body_[kLeftSponson - 1];
}

// Stands; the right sponson sweeps, and is the target.
void CBossThree::startStageThree() {
    directionCounter_ = 0;
    runAction(RepeatForever::create(Sequence::create(
        CallFunc::create(engine::weakCall(this, &CBossThree::stageThreeFire)), DelayTime::create(kSweepGap))));
    stage_ = BossStage::StageThree;
    target_ = body_[kRightSponson - 1];
}

// ---- patterns --------------------------------------------------------------------------

void CBossThree::fireFan() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 muzzle = position() - Vec2{0.f, kSize.height * kFanMuzzle};
    for (int i = 0; i < kFanBullets; ++i) {
        const Vec2 dir = Vec2{float(i) * kFanStep + kFanLeft, -1.f}.normalized();
        fireBossBullet(*layer, BULLET_03, bossShot(kShotSpeed, dir, kShotDamage), muzzle);
    }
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

void CBossThree::stageThreeFire() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 dir = rotatedCounterClockwise(kDownLeft, float(directionCounter_) * kSweepStep);
    if (++directionCounter_ >= kSweepSteps) directionCounter_ = 0;
    fireBossBullet(*layer, BULLET_03, bossShot(kShotSpeed, dir, kShotDamage, BULLET_03), partInLayer(kRightSponson));
}

void CBossThree::fireRocket() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const Vec2 start = stage_ == BossStage::StageTwo ? Vec2{-1.f, 0.f} : Vec2{1.f, 0.f};
    fireBossBullet(*layer, BULLET_TRACKROCKET, bossShot(kRocketSpeed, start, kRocketDamage, BULLET_TRACKROCKET),
                   position(), ZOrder::Enemy);
}

// A part's centre in the battle layer (the boss at scale 1 in every stage).
Vec2 CBossThree::partInLayer(int n) const {
    return bossCorner(*this) + body_[n - 1]->position();
}

// ---- breaks and death ------------------------------------------------------------------

void CBossThree::breakProw() {
    stage_ = BossStage::FirstTransition;
    hp_ = bossStageHitPoints(kStageTwoHp, kStageTwoHp);
    body_[kCentre - 1]->setDisplayFrameByName(kDamaged[kCentre - 1]);
    body_[kProw - 1]->setDisplayFrameByName(kDamaged[kProw - 1]);
    if (stageOneMove_) stopAction(stageOneMove_);
    stageOneMove_.reset();
    restAndExplode(kFirstRestX);
}

void CBossThree::breakLeftSponson() {
    stage_ = BossStage::SecondTransition;
    hp_ = bossStageHitPoints(kStageThreeHp, kStageThreeHp);
    body_[kLeftSponson - 1]->setDisplayFrameByName(kDamaged[kLeftSponson - 1]);
    stopAllActions();  // the stream ends
    restAndExplode(kSecondRestX);
}

void CBossThree::restAndExplode(float restX) {
    runAction(MoveTo::create(kRestMove, {restX * win_.width, kRestY * win_.height - kTopInset}));
    runBossEffect();
}

void CBossThree::die() {
    stage_ = BossStage::Destroyed;
    life_ = BossLife::Dying;
    body_[kRightSponson - 1]->setDisplayFrameByName(kDamaged[kRightSponson - 1]);
    stopAllActions();
    runBossEffect();
}

void CBossThree::runBossEffect() {
    flash_.endNow([&](engine::Color3B c) { tintTarget(c); });
    runExplosionChainOn(*effect_, target_.lock().get(), engine::weakCall(this, &CBossThree::CallbackEffect));
    if (life_ == BossLife::Dying) shrinkWhileDying(*this);
}

void CBossThree::CallbackEffect() {
    if (stage_ == BossStage::Destroyed) {
        hideThenRemove(*this, engine::weakCall(this, &CBossThree::removeBossSelf));
        return;
    }
    target_.reset();
    CallbackBoss();
}

void CBossThree::removeBossSelf() {
    life_ = BossLife::Removed;
    leaveBattle(*this);
}

void CBossThree::dumpState(skybolt::JsonWriter& out) const {
    dumpBossState(out, BOSS_03, life_, stage_, hp_, target_.lock().get(), getCurBoundbox());
}
