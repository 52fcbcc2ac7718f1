// The plane's power-ups: whether a pickup starts at once or waits in the hold
// slot, the list of running power-ups, their timers and their ends. The gun's
// level-2 boost, the iron curtain and the shield run here; the weapons of the
// other power-ups (fire balls, rockets, super gun, side bullets, wingmen) come
// with the item classes and plug into addItem, itemUpdate and removeItemByKind.

#include <algorithm>

#include "game/player/CPlayerSprite.h"
#include "game/state/CGlobalData.h"

namespace {

constexpr float kFireDefaultSeconds = 10.f;
constexpr float kProtectionSeconds = 10.f;     // iron curtain and shield: 10 s ...
constexpr float kProtectionBonusRate = 0.25f;  // ... + 5 * 0.05 s per bonus point
constexpr engine::Color3B kIronCurtainColor{250, 150, 35};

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
    switch (kind) {
    case ITEM_FIREDEFAULT:
        if (isExistItem(kind)) fireDefaultTimer_ = 0.f;
        else addPower();
        break;
    case ITEM_IRONCURTAIN:
        if (!isExistItem(kind)) {
            items_.push_back(kind);
            addIronCurtain();
        }
        ironCurtainTimer_ = 0.f;
        break;
    case ITEM_SHIELDTAKEN:
        if (!isExistItem(kind)) {
            items_.push_back(kind);
            shield_->setVisible(true);
        }
        shieldTimer_ = 0.f;
        break;
    default:
        // Fire balls, rockets, super gun, side bullets and wingmen start here
        // once their weapons exist; health and extra life never come here.
        break;
    }
}

void CPlayerSprite::itemUpdate(float dt) {
    const float protection = kProtectionSeconds + kProtectionBonusRate * float(data_.bonus);
    for (ITEM_KINDS& entry : items_) {
        switch (entry) {
        case ITEM_FIREDEFAULT:
            fireDefaultTimer_ += dt;
            if (fireDefaultTimer_ > kFireDefaultSeconds) {
                fireDefaultTimer_ = 0.f;
                removeItemByKind(entry);
                entry = ITEM_NONE;
            }
            break;
        case ITEM_IRONCURTAIN:
        case ITEM_SHIELDTAKEN: {
            float& timer = entry == ITEM_IRONCURTAIN ? ironCurtainTimer_ : shieldTimer_;
            timer += dt;
            if (timer > protection) {
                timer = 0.f;
                removeItemByKind(entry);
                entry = ITEM_NONE;
            }
            break;
        }
        default: break;
        }
    }
    removeItemIndex(ITEM_NONE);  // one ended entry per frame leaves the list
}

bool CPlayerSprite::isExistItem(ITEM_KINDS kind) const {
    return std::find(items_.begin(), items_.end(), kind) != items_.end();
}

void CPlayerSprite::removeItemByKind(ITEM_KINDS kind) {
    switch (kind) {
    case ITEM_FIREDEFAULT: powerLevel_ = std::max(powerLevel_ - 1, 0); break;
    case ITEM_IRONCURTAIN: removeIronCurtain(); break;
    case ITEM_SHIELDTAKEN: shield_->setVisible(false); break;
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
}

void CPlayerSprite::removeIronCurtain() { tintFrames(baseColor_); }
