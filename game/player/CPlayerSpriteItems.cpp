// The plane's power-ups: whether a pickup starts at once or waits in the hold
// slot, the list of running power-ups with their timers, weapons and ends,
// the iron curtain, the shield and the escort wingmen.

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/WeakCall.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/CGlobalData.h"

namespace {

constexpr float kFireDefaultSeconds = 10.f;
constexpr float kProtectionSeconds = 10.f;     // iron curtain and shield: 10 s ...
constexpr float kProtectionBonusRate = 0.25f;  // ... + 5 * 0.05 s per bonus point
constexpr float kWeaponSeconds = 10.f;         // fire ball, super gun, side bullets
constexpr float kWingmanSeconds = 13.f;
constexpr float kFireBallEvery = 0.4f;
constexpr float kRocketEvery = 1.0f;
constexpr float kSuperGunEvery = 0.05f;
constexpr float kSideBulletEvery = 0.2f;
constexpr float kWingmanEvery = 0.2f;
constexpr float kDamageBonusRate = 0.05f;      // each bonus point adds 5 % of the base damage
constexpr int kRocketsPerPickup = 10;
constexpr int kMaxRockets = 99;
constexpr float kSuperGunStep = 0.628f;        // radians per shot: one weave every ten shots
constexpr engine::Color3B kIronCurtainColor{250, 150, 35};
constexpr float kWingmanScale = 0.8f;
constexpr float kWingmanSeconds_In = 1.5f;
constexpr float kWingmanSeconds_Out = 1.5f;
constexpr float kWingmanOffscreen = 25.f;
constexpr float kWingmanBelow = -27.5f;        // the wingmen's y in the plane's coordinates
constexpr float kPeelOff = 480.f;
constexpr float kShadowRotation = 180.f;
constexpr float kAuraBreath = 0.35f;

bool isHoldable(ITEM_KINDS k) {
    return k == ITEM_FIREBALL || k == ITEM_IRONCURTAIN || k == ITEM_SHIELDTAKEN || k == ITEM_SUPERGUN ||
           k == ITEM_WINGMAN;
}

}  // namespace

void CPlayerSprite::addItemKind(ITEM_KINDS kind) {
    CGlobalData* g = CGlobalData::getSingleton();
    if (g->runOption) {
        addItem(kind);
        return;
    }
    if (kind > ITEM_SIDEBULLET) return;
    if (isHoldable(kind)) g->holdItem = kind;
    else if (kind == ITEM_FIREDEFAULT || kind == ITEM_TRACKROCKET || kind == ITEM_SIDEBULLET) addItem(kind);
}

void CPlayerSprite::usingHoldItem() {
    CGlobalData* g = CGlobalData::getSingleton();
    addItem(static_cast<ITEM_KINDS>(g->holdItem));
    g->holdItem = ITEM_NONE;
}

void CPlayerSprite::addItem(ITEM_KINDS kind) {
    CGlobalData* g = CGlobalData::getSingleton();
    const bool running = isExistItem(kind);
    switch (kind) {
    case ITEM_FIREDEFAULT:
        if (running) fireDefaultTimer_ = 0.f;
        else addPower();
        break;
    case ITEM_FIREBALL:
    case ITEM_SUPERGUN:
    case ITEM_SIDEBULLET:
        if (!running) items_.push_back(kind);
        (kind == ITEM_FIREBALL ? fireBallTimer_ : kind == ITEM_SUPERGUN ? superGunTimer_ : sideBulletTimer_) = 0.f;
        break;
    case ITEM_IRONCURTAIN:
        if (!running) {
            items_.push_back(kind);
            addIronCurtain();
        }
        ironCurtainTimer_ = 0.f;
        break;
    case ITEM_SHIELDTAKEN:
        if (!running) {
            items_.push_back(kind);
            shield_->setVisible(true);
        }
        shieldTimer_ = 0.f;
        break;
    case ITEM_TRACKROCKET:
        if (!running) items_.push_back(kind);
        g->rockets = std::min(g->rockets + kRocketsPerPickup, kMaxRockets);
        break;
    case ITEM_WINGMAN:
        if (running) {
            wingmanTimer_ = 0.f;
            break;
        }
        items_.push_back(kind);
        addWingMan();
        wingmanTimer_ = 0.f;
        g->wingman = true;
        break;
    default: break;  // health and extra life act in the pickup itself
    }
}

void CPlayerSprite::itemUpdate(float dt) {
    CGlobalData* g = CGlobalData::getSingleton();
    const float protection = kProtectionSeconds + kProtectionBonusRate * float(data_.bonus);
    const engine::Vec2 at = position();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        ITEM_KINDS& entry = items_[i];
        switch (entry) {
        case ITEM_FIREDEFAULT: itemExpires(entry, fireDefaultTimer_, kFireDefaultSeconds, dt); break;
        case ITEM_FIREBALL:
            if (weaponShoots(entry, fireBallTimer_, fireBallInterval_, kWeaponSeconds, kFireBallEvery, dt))
                firePlayerBullet(BULLET_FIREBALL, 600.f, {0.f, 1.f}, 20.f, at);
            break;
        case ITEM_IRONCURTAIN: itemExpires(entry, ironCurtainTimer_, protection, dt); break;
        case ITEM_SHIELDTAKEN: itemExpires(entry, shieldTimer_, protection, dt); break;
        case ITEM_TRACKROCKET:
            rocketInterval_ += dt;
            if (g->rockets < 1) {
                rocketInterval_ = kRocketEvery;
                entry = ITEM_NONE;
            }
            if (rocketInterval_ > kRocketEvery && enemyPresent()) {
                rocketInterval_ = 0.f;
                g->rockets = std::max(g->rockets - 1, 0);
                firePlayerBullet(BULLET_TRACKROCKET, 700.f, {0.f, 1.f}, 200.f, at);
            }
            break;
        case ITEM_SUPERGUN:
            if (weaponShoots(entry, superGunTimer_, superGunInterval_, kWeaponSeconds, kSuperGunEvery, dt)) {
                superGunPhase_ += kSuperGunStep;
                const float weave = std::sin(superGunPhase_) * kSize.width * 0.5f;
                firePlayerBullet(BULLET_SUPERGUN, 1000.f, {0.f, 1.f}, 10.f, {at.x + weave, at.y});
            }
            break;
        case ITEM_WINGMAN:
            if (weaponShoots(entry, wingmanTimer_, wingmanInterval_, kWingmanSeconds, kWingmanEvery, dt)) {
                for (const auto& w : {leftWingman_, rightWingman_}) {
                    if (!w) continue;
                    const engine::Vec2 p = w->position();
                    firePlayerBullet(BULLET_01, 700.f, {0.f, 1.f}, 30.f, {at.x + p.x - kSize.width * 0.5f, at.y + p.y});
                }
            }
            break;
        case ITEM_SIDEBULLET:
            if (weaponShoots(entry, sideBulletTimer_, sideBulletInterval_, kWeaponSeconds, kSideBulletEvery, dt)) {
                addSideGlow(firePlayerBullet(BULLET_01, 700.f, {1.f, 0.f}, 100.f, at));
                addSideGlow(firePlayerBullet(BULLET_01, 700.f, {-1.f, 0.f}, 100.f, at));
            }
            break;
        default: break;
        }
    }
    removeItemIndex(ITEM_NONE);  // one ended entry per frame leaves the list
}

bool CPlayerSprite::itemExpires(ITEM_KINDS& entry, float& timer, float lifetime, float dt) {
    timer += dt;
    if (timer <= lifetime) return false;
    timer = 0.f;
    removeItemByKind(entry);
    entry = ITEM_NONE;
    return true;
}

bool CPlayerSprite::weaponShoots(ITEM_KINDS& entry, float& timer, float& interval, float lifetime, float every,
                                 float dt) {
    interval += dt;
    if (itemExpires(entry, timer, lifetime, dt)) interval = every;  // full again: a new pickup fires at once
    if (interval <= every) return false;
    interval = 0.f;
    return true;
}

std::shared_ptr<CBullet> CPlayerSprite::firePlayerBullet(BULLET_KINDS kind, float speed, engine::Vec2 direction,
                                                         float baseDamage, engine::Vec2 at) {
    engine::NodePtr parent = this->parent();
    if (!parent) return nullptr;
    BULLET_DATA data;
    data.mode = kind;
    data.speed = speed;
    data.direction = direction;
    data.damage = int(baseDamage + baseDamage * kDamageBonusRate * float(data_.bonus));
    auto bullet = CBullet::createBullet(Tag::PlayerBullet, data, kind);
    bullet->setPosition(at);
    parent->addChild(bullet, ZOrder::PlayerBullet);
    return bullet;
}

// A side gun's shot is the main gun's small bolt flying across; a glowing
// trail beneath it (drawing only) makes it read as a weapon of its own.
void CPlayerSprite::addSideGlow(const std::shared_ptr<CBullet>& bullet) {
    if (!bullet) return;
    auto glow = engine::Sprite::createWithFrameName("SideGlow.png");
    glow->setAnchorPoint({0.5f, 0.78f});
    glow->setPosition(bullet->contentSize().width * 0.5f, bullet->contentSize().height * 0.8f);
    bullet->addChild(glow, -1);
}

bool CPlayerSprite::enemyPresent() const {
    engine::NodePtr parent = this->parent();
    if (!parent) return false;
    bool found = false;
    forEachTagged(*parent, {Tag::Enemy, Tag::Helicopter, Tag::Army, Tag::Boss}, [&](engine::Node&) {
        found = true;
        return false;
    });
    return found;
}

bool CPlayerSprite::isExistItem(ITEM_KINDS kind) const {
    return std::find(items_.begin(), items_.end(), kind) != items_.end();
}

float CPlayerSprite::itemTimer(ITEM_KINDS kind) const {
    switch (kind) {
    case ITEM_FIREDEFAULT: return fireDefaultTimer_;
    case ITEM_FIREBALL: return fireBallTimer_;
    case ITEM_IRONCURTAIN: return ironCurtainTimer_;
    case ITEM_SHIELDTAKEN: return shieldTimer_;
    case ITEM_SUPERGUN: return superGunTimer_;
    case ITEM_SIDEBULLET: return sideBulletTimer_;
    case ITEM_WINGMAN: return wingmanTimer_;
    default: return 0.f;
    }
}

void CPlayerSprite::removeItemByKind(ITEM_KINDS kind) {
    switch (kind) {
    case ITEM_FIREDEFAULT: powerLevel_ = std::max(powerLevel_ - 1, 0); break;
    case ITEM_IRONCURTAIN: removeIronCurtain(); break;
    case ITEM_SHIELDTAKEN: shield_->setVisible(false); break;
    case ITEM_WINGMAN: sendWingmenAway(); break;
    default: break;
    }
}

void CPlayerSprite::removeItemIndex(ITEM_KINDS kind) {
    auto it = std::find(items_.begin(), items_.end(), kind);
    if (it != items_.end()) items_.erase(it);
}

void CPlayerSprite::removeAllItem() {
    for (ITEM_KINDS kind : items_) removeItemByKind(kind);
    items_.clear();
}

void CPlayerSprite::addIronCurtain() {
    if (!flash_.isNormal()) {  // the curtain's colour replaces a running hit tint
        removeIronCurtain();
        flash_ = HitFlash{};
    }
    tintFrames(kIronCurtainColor);
    showCurtainAura(true);
}

void CPlayerSprite::removeIronCurtain() {
    tintFrames(baseColor_);
    showCurtainAura(false);
}

// The curtain's golden shell round the plane (drawing only), breathing while it runs.
void CPlayerSprite::showCurtainAura(bool on) {
    if (!on) {
        if (curtainAura_) curtainAura_->removeFromParent(true);
        curtainAura_.reset();
        return;
    }
    if (curtainAura_) return;
    curtainAura_ = engine::Sprite::createWithFrameName("CurtainAura.png");
    curtainAura_->setPosition(kSize.width * 0.5f, kSize.height * 0.5f);
    curtainAura_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kAuraBreath, 1.08f), engine::ScaleTo::create(kAuraBreath, 0.94f))));
    addChild(curtainAura_);
}

void CPlayerSprite::addWingMan() {
    char name[40];
    std::snprintf(name, sizeof name, "PC_Plane%02d_%04d.png", data_.picture, int(frames_.size() / 2) + 1);
    const engine::Vec2 p = position();
    auto make = [&](engine::Vec2 from, engine::Vec2 to) {
        auto w = engine::Sprite::createWithFrameName(name);
        w->setAnchorPoint({0.5f, 0.5f});
        w->setScale(kWingmanScale);
        auto shade = engine::Sprite::createWithFrameName("Shadow.png");
        shade->setRotation(kShadowRotation);
        shade->setScale(kWingmanScale);
        const engine::Size ws = w->contentSize();
        shade->setPosition(ws.width, -ws.height);
        w->addChild(shade);
        w->setPosition(from);
        w->runAction(engine::MoveTo::create(kWingmanSeconds_In, to));
        addChild(w);
        return w;
    };
    // They come in from the lower corners of the screen to 25 points either side.
    leftWingman_ = make({-kWingmanOffscreen - p.x, kWingmanBelow - p.y}, {-kSize.width * 0.5f, kWingmanBelow});
    rightWingman_ = make({kWingmanOffscreen + win_.width - p.x, kWingmanBelow - p.y},
                         {kSize.width * 1.5f, kWingmanBelow});
}

void CPlayerSprite::sendWingmenAway() {
    if (!leftWingman_ && !rightWingman_) return;
    // The departing pair is remembered by the call-back alone, so a new pair
    // that comes in during the 1.5 s is neither removed nor stripped of its flag.
    std::weak_ptr<engine::Sprite> left = leftWingman_, right = rightWingman_;
    auto done = engine::weakCall(this, [left, right](CPlayerSprite& p) { p.removeWingMan(left, right); });
    if (leftWingman_) {
        leftWingman_->stopAllActions();
        leftWingman_->runAction(engine::Sequence::create(engine::MoveTo::create(kWingmanSeconds_Out, {-kPeelOff, -kPeelOff}),
                                                         engine::CallFunc::create(done)));
    }
    if (rightWingman_) {
        rightWingman_->stopAllActions();
        rightWingman_->runAction(engine::MoveTo::create(kWingmanSeconds_Out, {kPeelOff, -kPeelOff}));
    }
    leftWingman_.reset();
    rightWingman_.reset();
}

void CPlayerSprite::removeWingMan(const std::weak_ptr<engine::Sprite>& left, const std::weak_ptr<engine::Sprite>& right) {
    if (auto l = left.lock()) l->removeFromParent(true);
    if (auto r = right.lock()) r->removeFromParent(true);
    if (!leftWingman_ && !rightWingman_) CGlobalData::getSingleton()->wingman = false;
}
