/*
 * Builds the plane, moves it frame by frame and carries it through its states to the landing or
 * the explosion. Control is by state_: the entry sequence ends in activatePlayer, playerUpdate
 * steers and lets the guns and power-ups run only while the plane is active, underAttack starts
 * the explosion, and setAutoFly sends the plane to its parking point. data_ is the working copy
 * whose hit points change, while baseData_ keeps the values from creation. The pictures in frames_
 * are shown one at a time but tinted together, so hit flashes and the iron curtain share one
 * colour.
 */
#include "game/player/CPlayerSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "engine/runtime/Director.h"
#include "game/player/CItemSprite.h"
#include "game/rules/BankingFrames.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/ShadowTwin.h"
#include "game/state/CGlobalData.h"
#include "game/state/HostCapabilities.h"
#include "game/state/LevelRules.h"

namespace {

constexpr float kShadowRotation = 180.f;
constexpr float kShadowScale = 0.8f;
constexpr float kEntryStartY = -0.1f;  // fractions of the screen height
constexpr float kParkingX = 0.5f;      // fractions of the screen: the entry's end and the parking point
constexpr float kParkingY = 0.2f;
constexpr float kEntrySeconds = 1.0f;
constexpr float kEntryBlinkSeconds = 1.1f;
constexpr int kEntryBlinks = 5;
constexpr float kBankInterval = 0.1f;
constexpr float kBottomMargin = 75.f;  // tilt steering keeps the plane above the finger zone
constexpr float kTopMargin = 70.f;     // and below the HUD bar
constexpr float kParkingReach = 10.f;
constexpr float kShieldSpin = 1080.f;  // degrees per second
constexpr float kArmourFloor = 0.3f;   // at least this share of every hit gets through
constexpr float kHealBonusRate = 0.05f;
constexpr float kExplosionFrameDelay = 0.08f;
constexpr float kLandingSeconds = 1.5f;
constexpr float kLandingScale = 0.5f;

const engine::Vec2 kCentre{CPlayerSprite::kSize.width * 0.5f, CPlayerSprite::kSize.height * 0.5f};

// Picture 3 gives "PC_Plane03_". The buffer holds the longest int as well: 8 letters, 11
// characters of number, the underscore and the final zero make 21 of 24.
std::string bankingPrefix(int picture) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "PC_Plane%02d_", picture);
    return prefix;
}

}  // namespace

std::shared_ptr<CPlayerSprite> CPlayerSprite::createPlayer(PLAYER_KINDS kind) {
    auto p = std::make_shared<CPlayerSprite>();
    p->createSprite(kind);
    p->setTag(Tag::Player);
    return p;
}

// The twin needs the parent layer, so it is made here and not in createSprite. Only a weak pointer
// is kept, which lets visit notice when the twin is gone.
void CPlayerSprite::onEnter() {
    engine::Node::onEnter();
    if (auto layer = parent()) shadowTwin_ = ShadowTwin::follow(*layer, *this, shadow_);
}

// The twin is not the plane's own child, so it has to be taken away explicitly or its shadow would
// outlive the plane.
void CPlayerSprite::onExit() {
    if (auto twin = shadowTwin_.lock()) twin->removeFromParent(true);
    shadowTwin_.reset();
    engine::Node::onExit();
}

// While the twin lives the plane skips its own shadow, which would otherwise be drawn twice.
// Without a twin the ordinary visit draws it.
void CPlayerSprite::visit(engine::Canvas& canvas, const engine::Affine& parentWorld) {
    if (shadowTwin_.expired()) engine::Node::visit(canvas, parentWorld);
    else ShadowTwin::visitWithoutShadow(*this, shadow_.get(), canvas, parentWorld);
}

void CPlayerSprite::createSprite(PLAYER_KINDS kind) {
    win_ = engine::kScreenSize;
    data_ = CGlobalData::getSingleton()->getDataByKind(kind);
    // Copied before any damage, so its hit points serve as the ceiling for healing and the divisor
    // of the health percentage.
    baseData_ = data_;
    setContentSize(kSize);
    setAnchorPoint({0.5f, 0.5f});

    shadow_ = engine::Sprite::createWithFrameName("Shadow.png");
    shadow_->setRotation(kShadowRotation);
    shadow_->setScale(kShadowScale);
    const engine::Size ss = shadow_->contentSize();
    // kCentre is (12.5, 13.75). A shadow picture of 20 by 20 would be placed at (22.5, 3.75), to
    // the right of the plane and below it.
    shadow_->setPosition(kCentre.x + ss.width * 0.5f, kCentre.y - ss.height * 0.5f);
    addChild(shadow_);

    frames_ = addBankingFrames(*this, bankingPrefix(data_.picture), kCentre);

    shield_ = engine::Sprite::createWithFrameName("ShieldTaken_01.png");
    shield_->setPosition(kCentre);
    shield_->setVisible(false);
    addChild(shield_);

    if (!frames_.empty()) {
        // The middle picture is level flight: with 7 pictures that is index 3. The colour read
        // here is the one removeIronCurtain restores.
        attitudeIndex_ = int(frames_.size() / 2);
        displayFrameByIndex(unsigned(attitudeIndex_));
        baseColor_ = frames_.front()->color();
    }

    // Stays an empty sprite until runEffect. Being separate from frames_, it can show the blast
    // after the plane's pictures are hidden.
    effect_ = engine::Sprite::create();
    effect_->setPosition(kCentre);
    addChild(effect_);

    setPosition(win_.width * kParkingX, win_.height * kEntryStartY);
    target_ = position();
    // The move takes 1.0 s and the blinking 1.1 s. They run side by side, so the call to
    // activatePlayer waits for the longer one.
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kEntrySeconds, {win_.width * kParkingX, win_.height * kParkingY}),
                              engine::Blink::create(kEntryBlinkSeconds, kEntryBlinks)),
        engine::CallFunc::create(engine::weakCall(this, &CPlayerSprite::activatePlayer))));
    // An entering plane already passes isCheck, but underAttack ignores hits until it is active.
    state_ = kEntering;
    scheduleUpdate();
}

// ---- steering ---------------------------------------------------------------------

void CPlayerSprite::setTargetPoint(engine::Vec2 p) {
    if (state_ == kActive) target_ = p;
}

void CPlayerSprite::activatePlayer() {
    // Only the entry ends here: a plane already sent off or destroyed stays so.
    if (state_ != kEntering && state_ != kConstructed) return;
    state_ = kActive;
    // target_ still holds the starting point below the screen. Without this line the plane would
    // turn round and fly back there.
    target_ = position();
}

// Moves the bank by one picture per call, within 0 to n - 1. With 7 pictures and dx = 5, index 3
// becomes 4. With dx = 0.9 the cast gives 0, so the plane steps back towards the middle.
void CPlayerSprite::setFlyingAttitude(float dx) {
    const int n = int(frames_.size());
    if (n == 0) return;
    if (int(std::fabs(dx)) >= 1) {
        attitudeIndex_ = dx > 0.f ? std::min(attitudeIndex_ + 1, n - 1) : std::max(attitudeIndex_ - 1, 0);
    } else if (attitudeIndex_ > n / 2) {
        --attitudeIndex_;
    } else if (attitudeIndex_ < n / 2) {
        ++attitudeIndex_;
    }
    displayFrameByIndex(unsigned(attitudeIndex_));
}

// An index past the end hides all the pictures and shows none.
void CPlayerSprite::displayFrameByIndex(unsigned i) {
    for (auto& f : frames_) f->setVisible(false);
    if (i < frames_.size()) frames_[i]->setVisible(true);
}

void CPlayerSprite::playerUpdate(float dt) {
    attitudeTimer_ += dt;
    if ((state_ == kActive || state_ == kAutoFly || state_ == kParked) && attitudeTimer_ > kBankInterval) {
        // Subtracting the interval keeps the remainder, so banking holds its pace at uneven frame
        // rates. A long frame still makes one step only, and the rest is worked off in later
        // frames.
        attitudeTimer_ -= kBankInterval;
        setFlyingAttitude(target_.x - position().x);
    }

    const float speed = float(data_.speed);
    if (state_ == kActive) {
        if (tiltSteers()) {
            engine::Vec2 p = position() + tilt_ * speed * dt;
            // Keeps the whole plane on the screen: x runs from 12.5 to the width less 12.5, y from
            // 88.75 to the height less 83.75. std::clamp needs the lower bound not to exceed the
            // upper, so the screen must be at least 172.5 high.
            p.x = std::clamp(p.x, kCentre.x, win_.width - kCentre.x);
            p.y = std::clamp(p.y, kCentre.y + kBottomMargin, win_.height - kCentre.y - kTopMargin);
            setPosition(p);
            target_ = p + tilt_ * speed;  // banking only
        } else {
            const engine::Vec2 to = target_ - position();
            const engine::Vec2 step = to.normalized() * speed * dt;
            // The last step lands exactly on the target and does not overshoot. At speed 200 and
            // dt 0.05 a step is 10 points: from 30 away the plane moves 10, from 8 away it snaps.
            // A plane already at its target also takes the second branch.
            if (to.length() > step.length()) setPosition(position() + step);
            else setPosition(target_);
        }
    } else if (state_ == kAutoFly) {
        const engine::Vec2 to = target_ - position();
        // Within 10 points the plane snaps to the parking point and waits there as kParked.
        if (to.length() > kParkingReach) {
            setPosition(position() + to.normalized() * speed * dt);
        } else {
            setPosition(target_);
            state_ = kParked;
        }
    }

    // Runs after the move, so shots leave from this frame's position. Outside kActive the power-up
    // clocks stand still.
    if (state_ == kActive) {
        fireBullet(dt);
        itemUpdate(dt);
    }

    // Runs in all states, so a hit tint can still fade after the plane has been sent off.
    flash_.update(dt, [this](engine::Color3B c) { tintFrames(c); });

    if (shield_->isVisible()) shield_->setRotation(shield_->rotation() + dt * kShieldSpin);
}

// ---- damage and healing --------------------------------------------------------------

void CPlayerSprite::underAttack(int damage) {
    if (state_ != kActive) return;
    if (isExistItem(ITEM_IRONCURTAIN)) return;
    if (CGlobalData::getSingleton()->levelWon) return;

    // Comes before the invincibility test, so an invincible plane still flashes. The iron curtain
    // has returned earlier, which keeps its colour from being overwritten.
    flash_.hit(frameColor(), [this](engine::Color3B c) { tintFrames(c); });

    const float d = float(damage);
    const float armour = float(data_.armor);
    // With armour 10, a hit of 100 exceeds 10 + 30, so 90 gets through. A hit of 12 does not
    // exceed 13.6, so 30 percent counts, cut from 3.6 to 3. A hit of 3 is cut to 0.
    const int taken = d > armour + kArmourFloor * d ? damage - data_.armor : int(kArmourFloor * d);
    if (invincible_) return;
    data_.hp -= taken;
    if (data_.hp >= 0) return;  // exactly 0 still flies

    data_.hp = 0;
    // From here isDead is true: further hits are ignored and setAutoFly refuses.
    state_ = kExploding;
    stopAllActions();
    for (auto& f : frames_) f->setVisible(false);
    // Nothing of the plane is left to shade or shield.
    shadow_->setVisible(false);
    shield_->setVisible(false);
    lostPower();
    runEffect();
}

void CPlayerSprite::addHealthPoint(int amount) {
    const float a = float(amount);
    // A bonus point adds 5 percent: 20 points with a bonus of 4 heal 24. The next line caps the
    // sum at the starting hit points.
    data_.hp += int(a + a * float(data_.bonus) * kHealBonusRate);
    data_.hp = std::min(data_.hp, baseData_.hp);
}

float CPlayerSprite::getHPPercentage() const {
    return baseData_.hp > 0 ? float(data_.hp) / float(baseData_.hp) : 0.f;
}

engine::Color3B CPlayerSprite::frameColor() const {
    return frames_.empty() ? engine::Color3B::white() : frames_.front()->color();
}

void CPlayerSprite::tintFrames(engine::Color3B c) {
    for (auto& f : frames_) f->setColor(c);
}

// ---- the end of the plane ---------------------------------------------------------------

void CPlayerSprite::lostPower() {
    // A plane with a fireball and a shield running leaves three pickups, counting the gun power
    // below. At full power ITEM_FIREDEFAULT is in the list too, so it drops twice.
    for (const RUNNING_POWER_UP& r : items_) dropPickup(r.kind);
    dropPickup(ITEM_FIREDEFAULT);
}

void CPlayerSprite::dropPickup(ITEM_KINDS kind) {
    if (kind == ITEM_NONE) return;  // an ended power-up is not dropped (nor turned into a random one)
    engine::NodePtr parent = this->parent();
    if (!parent) return;
    auto item = CItemSprite::createItem(kind);
    item->setPosition(position());
    parent->addChild(item, ZOrder::Item);
}

void CPlayerSprite::runEffect() {
    auto blast = engine::Animation::fromPattern("Explode03_", 2, kExplosionFrameDelay, true);
    // Runs on effect_, since the plane's own actions have just been stopped. removeSelf sets
    // kRemoved only after the last picture.
    effect_->runAction(engine::Sequence::create(
        engine::Animate::create(blast), engine::CallFunc::create(engine::weakCall(this, &CPlayerSprite::removeSelf))));
}

void CPlayerSprite::setAutoFly() {
    if (isDead()) return;  // an exploding plane is not brought back
    // Also accepted during the entry. The entry's later call to activatePlayer then finds another
    // state and leaves it alone.
    state_ = kAutoFly;
    target_ = {win_.width * kParkingX, win_.height * kParkingY};
    removeAllItem();
}

// Meant for a parked plane: playerUpdate no longer sets its position then, so nothing competes
// with the moves started here.
void CPlayerSprite::runLand(engine::Vec2 p) {
    const int level = CGlobalData::getSingleton()->levelNumber;
    if (endsOnRunway(level)) {
        runAction(engine::Spawn::create(engine::MoveTo::create(kLandingSeconds, p),
                                        engine::ScaleTo::create(kLandingSeconds, kLandingScale)));
        // On a runway the shadow slides in under the plane's centre, so the two meet as it touches
        // down.
        shadow_->runAction(engine::MoveTo::create(kLandingSeconds, kCentre));
    } else {
        // Keeps x and stops a full plane height above the top edge, which puts the whole picture
        // out of sight.
        runAction(engine::MoveTo::create(kLandingSeconds, {position().x, win_.height + kSize.height}));
    }
}

void CPlayerSprite::dumpState(skybolt::JsonWriter& out) const {
    out.field("state", int(state_));
    out.field("kind", data_.kind);
    out.field("hp", data_.hp);
    out.field("fullHp", baseData_.hp);
    out.field("power", powerLevel_);
    out.field("target", std::array<float, 2>{target_.x, target_.y});
    out.field("tilt", std::array<float, 2>{tilt_.x, tilt_.y});
    out.key("items").beginArray();
    // Written as numbers in list order; an ended entry not yet dropped shows up as ITEM_NONE.
    for (const RUNNING_POWER_UP& r : items_) out.value(int(r.kind));
    out.endArray();
    out.field("invincible", invincible_);
}
