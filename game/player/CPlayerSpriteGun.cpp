// The plane's main gun: bursts of volleys while the plane is active, the
// volley of each plane at its power level, and the muzzle flash.

#include "engine/actions/Actions.h"
#include "game/player/CPlayerSprite.h"
#include "game/player/MainGun.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/Music.h"

namespace {

constexpr float kBurstFiring = 0.28f;  // fires for 0.28 s of every 0.42 s
constexpr float kBurstCycle = 0.42f;
constexpr float kFlashFrameDelay = 0.015f;
constexpr int kFlashZ = -1;  // under the plane's pictures
// At (12.5, 55): centred on the plane and one plane height above its nose.
const engine::Vec2 kFlashPosition{CPlayerSprite::kSize.width * 0.5f, CPlayerSprite::kSize.height * 2.f};

}  // namespace

void CPlayerSprite::fireBullet(float dt) {
    age_ += dt;
    burstTimer_ += dt;
    // In the pause volleyTimer_ is not ticked, so it keeps its count for the next burst. With 0.07
    // s between volleys, 0.28 s has room for about four.
    if (burstTimer_ > kBurstFiring) {
        if (burstTimer_ > kBurstCycle) burstTimer_ = 0.f;
        return;
    }
    if (volleyTimer_.tick(dt)) fireVolley();
}

void CPlayerSprite::fireVolley() {
    std::shared_ptr<engine::Node> layer = parent();
    if (!layer) return;
    const VOLLEY v = mainGunVolley(data_.kind, powerLevel_, data_.attack, age_);
    const engine::Vec2 p = position();
    for (int i = 0; i < v.count; ++i) {
        const GUN_SHOT& shot = v.shots[std::size_t(i)];
        auto b = CBullet::createBullet(Tag::PlayerBullet, shot.data, shot.kind);
        // The offsets are measured in bullet sizes: an offsetX of 0.5 puts a bullet 8 points wide
        // 4 points to the right of the plane's position.
        const engine::Size s = b->contentSize();
        b->setPosition(p.x + shot.offsetX * s.width, p.y + shot.offsetY * s.height);
        layer->addChild(b, ZOrder::PlayerBullet);
    }
    Music::playFireEffect();
    runMuzzleFlash();
}

void CPlayerSprite::runMuzzleFlash() {
    // Volleys follow each other quickly, so the old flash is removed first and the plane holds one
    // at most.
    if (muzzleFlash_) {
        removeChild(muzzleFlash_, true);
        muzzleFlash_.reset();
    }
    muzzleFlash_ = engine::Sprite::create();
    muzzleFlash_->setPosition(kFlashPosition);
    addChild(muzzleFlash_, kFlashZ);
    muzzleFlash_->stopAllActions();
    muzzleFlash_->runAction(engine::Animate::create(engine::Animation::fromPattern("Flash01_", 2, kFlashFrameDelay, true)));
}

void CPlayerSprite::addPower() {
    if (powerLevel_ >= kMaxPowerLevel) return;
    ++powerLevel_;
    // Only the top level gets a clock; lower levels last without one. When the clock runs out,
    // removeItemByKind takes one level away, and the next gun pickup climbs back and starts a
    // fresh clock.
    if (powerLevel_ == kMaxPowerLevel) startItem(ITEM_FIREDEFAULT);
}
