// The plane's power-ups: whether a pickup starts at once or waits in the hold
// slot, the list of running power-ups with their timers, weapons and ends,
// the iron curtain, the shield and the escort wingmen.

#include <algorithm>
#include <cmath>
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

// These kinds wait in the hold slot until usingHoldItem, unless runOption is set.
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
    // Relies on the order of the enumeration: kinds listed after ITEM_SIDEBULLET are ignored here.
    if (kind > ITEM_SIDEBULLET) return;
    // There is one slot, so a new holdable pickup replaces the one waiting.
    if (isHoldable(kind)) g->holdItem = kind;
    else if (kind == ITEM_FIREDEFAULT || kind == ITEM_TRACKROCKET || kind == ITEM_SIDEBULLET) addItem(kind);
}

void CPlayerSprite::usingHoldItem() {
    CGlobalData* g = CGlobalData::getSingleton();
    // An empty slot passes ITEM_NONE, which addItem ignores. Clearing the slot afterwards makes a
    // held item usable once.
    addItem(static_cast<ITEM_KINDS>(g->holdItem));
    g->holdItem = ITEM_NONE;
}

// Keeps one entry per kind: picking up a running kind rewinds its clock and adds no second entry.
// The pointer running leads into items_, so it must not be used after startItem, whose push_back
// may move the entries.
void CPlayerSprite::addItem(ITEM_KINDS kind) {
    CGlobalData* g = CGlobalData::getSingleton();
    RUNNING_POWER_UP* running = findItem(kind);
    switch (kind) {
    case ITEM_FIREDEFAULT:
        // This entry exists only at full power, where a pickup renews the clock. Below that it
        // raises the level.
        if (running) running->timer = 0.f;
        else addPower();
        break;
    case ITEM_FIREBALL:
    case ITEM_SUPERGUN:
    case ITEM_SIDEBULLET:
        if (running) running->timer = 0.f;
        else startItem(kind);
        break;
    case ITEM_IRONCURTAIN:
        if (running) {
            running->timer = 0.f;
            break;
        }
        startItem(kind);
        addIronCurtain();
        break;
    case ITEM_SHIELDTAKEN:
        if (running) {
            running->timer = 0.f;
            break;
        }
        startItem(kind);
        shield_->setVisible(true);
        break;
    case ITEM_TRACKROCKET:
        // Rockets end when the stock is empty and not by time, so there is no clock to rewind. A
        // pickup adds 10 up to the limit: 95 becomes 99.
        if (!running) startItem(kind);
        g->rockets = std::min(g->rockets + kRocketsPerPickup, kMaxRockets);
        break;
    case ITEM_WINGMAN:
        if (running) {
            running->timer = 0.f;
            break;
        }
        startItem(kind);
        addWingMan();
        // Stays set until removeWingMan has taken the last pair away.
        g->wingman = true;
        break;
    default: break;  // health and extra life act in the pickup itself
    }
}

void CPlayerSprite::startItem(ITEM_KINDS kind) {
    const POWER_UP* row = powerUp(kind);
    // The shot counter starts at a full interval, so a new weapon fires on its first update. A
    // kind without a table row starts at 0.
    items_.push_back(RUNNING_POWER_UP{kind, 0.f, row ? row->interval : 0.f});
}

// The pointer is valid only until items_ next grows or loses an entry.
RUNNING_POWER_UP* CPlayerSprite::findItem(ITEM_KINDS kind) {
    auto it = std::find_if(items_.begin(), items_.end(), [kind](const RUNNING_POWER_UP& r) { return r.kind == kind; });
    return it == items_.end() ? nullptr : &*it;
}

// Advances the running power-ups in the order they started. An entry that ends is only marked
// ITEM_NONE inside the loop, because erasing it there would shift the entries behind it and
// invalidate the reference in use.
void CPlayerSprite::itemUpdate(float dt) {
    CGlobalData* g = CGlobalData::getSingleton();
    const engine::Vec2 at = position();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        RUNNING_POWER_UP& entry = items_[i];
        const POWER_UP* row = powerUp(entry.kind);
        if (!row) continue;
        switch (entry.kind) {
        case ITEM_FIREDEFAULT:
        case ITEM_IRONCURTAIN:
        case ITEM_SHIELDTAKEN: itemExpires(entry, *row, dt); break;
        case ITEM_FIREBALL:
            if (weaponShoots(entry, *row, dt)) firePlayerBullet(*row, {0.f, 1.f}, at);
            break;
        case ITEM_TRACKROCKET:
            entry.sinceShot += dt;
            if (g->rockets < 1) {
                // Exactly one interval fails the strict comparison below, so an entry that has
                // just ended cannot fire.
                entry.sinceShot = row->interval;
                entry.kind = ITEM_NONE;
            }
            // The counter goes on while no enemy is there, so a rocket leaves as soon as one
            // appears. The search for enemies runs only once the interval has passed.
            if (entry.sinceShot > row->interval && enemyPresent()) {
                entry.sinceShot = 0.f;
                g->rockets = std::max(g->rockets - 1, 0);
                firePlayerBullet(*row, {0.f, 1.f}, at);
            }
            break;
        case ITEM_SUPERGUN:
            if (weaponShoots(entry, *row, dt)) {
                superGunPhase_ += kSuperGunStep;
                // Swings up to half the plane's width, 12.5 points, to either side. From phase 0
                // the first shot is at sin(0.628) * 12.5, about 7.3 points to the right.
                const float weave = std::sin(superGunPhase_) * kSize.width * 0.5f;
                firePlayerBullet(*row, {0.f, 1.f}, {at.x + weave, at.y});
            }
            break;
        case ITEM_WINGMAN:
            if (weaponShoots(entry, *row, dt)) {
                for (const auto& w : {leftWingman_, rightWingman_}) {
                    if (!w) continue;
                    const engine::Vec2 p = w->position();
                    // A wingman's position counts from the plane's left edge, while at is the
                    // plane's centre, hence the half width taken off. The left one at -12.5 fires
                    // from 25 points left of the centre, the right one at 37.5 from 25 points
                    // right.
                    firePlayerBullet(*row, {0.f, 1.f}, {at.x + p.x - kSize.width * 0.5f, at.y + p.y});
                }
            }
            break;
        case ITEM_SIDEBULLET:
            if (weaponShoots(entry, *row, dt)) {
                // Both sides fire on the same interval. Without a parent there is no bullet, and
                // addSideGlow accepts the null pointer.
                addSideGlow(firePlayerBullet(*row, {1.f, 0.f}, at));
                addSideGlow(firePlayerBullet(*row, {-1.f, 0.f}, at));
            }
            break;
        default: break;
        }
    }
    removeItemIndex(ITEM_NONE);  // one ended entry per frame leaves the list
}

bool CPlayerSprite::itemExpires(RUNNING_POWER_UP& entry, const POWER_UP& row, float dt) {
    entry.timer += dt;
    // The plane's bonus lengthens the run: a lifetime of 10 with 0.5 per bonus point and a bonus
    // of 4 ends after 12 seconds.
    if (entry.timer <= row.lifetime + row.lifetimePerBonus * float(data_.bonus)) return false;
    entry.timer = 0.f;
    // Must come before the kind is cleared, since the kind decides which effect is undone.
    removeItemByKind(entry.kind);
    entry.kind = ITEM_NONE;
    return true;
}

bool CPlayerSprite::weaponShoots(RUNNING_POWER_UP& entry, const POWER_UP& row, float dt) {
    entry.sinceShot += dt;
    if (itemExpires(entry, row, dt)) return false;  // ends without a last shot
    if (entry.sinceShot <= row.interval) return false;
    // Set to zero without carrying the remainder, so a weapon fires once per frame at most and a
    // long frame brings no burst.
    entry.sinceShot = 0.f;
    return true;
}

std::shared_ptr<CBullet> CPlayerSprite::firePlayerBullet(const POWER_UP& row, engine::Vec2 direction, engine::Vec2 at) {
    engine::NodePtr parent = this->parent();
    if (!parent) return nullptr;
    BULLET_DATA data;
    data.mode = row.bullet;
    data.speed = row.speed;
    data.direction = direction;
    // The bonus raises the damage in proportion, and the cast drops the fraction.
    data.damage = int(row.damage + row.damage * kPowerUpDamageBonusRate * float(data_.bonus));
    auto bullet = CBullet::createBullet(Tag::PlayerBullet, data, row.bullet);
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

// One match in any of the four groups is enough. A plane without a parent sees no enemies, so it
// keeps its rockets.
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

// An entry that has ended is already ITEM_NONE, so its kind stops counting at once, even before it
// leaves the list.
bool CPlayerSprite::isExistItem(ITEM_KINDS kind) const {
    return std::any_of(items_.begin(), items_.end(), [kind](const RUNNING_POWER_UP& r) { return r.kind == kind; });
}

std::vector<ITEM_KINDS> CPlayerSprite::items() const {
    std::vector<ITEM_KINDS> kinds;
    kinds.reserve(items_.size());
    for (const RUNNING_POWER_UP& r : items_) kinds.push_back(r.kind);
    return kinds;
}

float CPlayerSprite::itemTimer(ITEM_KINDS kind) const {
    // This is time elapsed, not time left. For rockets it stays 0, because itemUpdate never
    // advances their clock.
    for (const RUNNING_POWER_UP& r : items_)
        if (r.kind == kind) return r.timer;
    return 0.f;
}

// Undoes the effect only and leaves items_ alone. itemExpires and removeAllItem call it while they
// hold references into the list, so nothing here may add or erase entries. Kinds without a case
// have no lasting effect to undo.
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
    auto it = std::find_if(items_.begin(), items_.end(), [kind](const RUNNING_POWER_UP& r) { return r.kind == kind; });
    // Erases the first match only. If two power-ups end in the same frame, the second entry goes
    // in the next one.
    if (it != items_.end()) items_.erase(it);
}

void CPlayerSprite::removeAllItem() {
    // The effects are undone while the list still names them. The rocket stock is not touched, so
    // a later rocket pickup adds to what was left.
    for (const RUNNING_POWER_UP& r : items_) removeItemByKind(r.kind);
    items_.clear();
}

void CPlayerSprite::addIronCurtain() {
    if (!flash_.isNormal()) {  // the curtain's colour replaces a running hit tint
        removeIronCurtain();
        // A flash left running would go on tinting the pictures from playerUpdate and paint over
        // the curtain's colour.
        flash_ = HitFlash{};
    }
    tintFrames(kIronCurtainColor);
    showCurtainAura(true);
}

void CPlayerSprite::removeIronCurtain() {
    // Goes back to the colour stored at creation, not to the one shown before the curtain.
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
    // Keeps a second call from adding another shell on top of the first.
    if (curtainAura_) return;
    curtainAura_ = engine::Sprite::createWithFrameName("CurtainAura.png");
    curtainAura_->setPosition(kSize.width * 0.5f, kSize.height * 0.5f);
    // Grows to 1.08 and shrinks to 0.94, 0.35 s each way, so one breath takes 0.7 s.
    curtainAura_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kAuraBreath, 1.08f), engine::ScaleTo::create(kAuraBreath, 0.94f))));
    addChild(curtainAura_);
}

void CPlayerSprite::addWingMan() {
    char name[40];
    // The file numbers start at 1 while the indices start at 0: with 7 pictures the level one is
    // index 3, file number 0004.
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
        // As children of the plane the wingmen follow it without further code, and their moves are
        // in its coordinates.
        addChild(w);
        return w;
    };
    // They come in from the lower corners of the screen to 25 points either side.
    leftWingman_ = make({-kWingmanOffscreen - p.x, kWingmanBelow - p.y}, {-kSize.width * 0.5f, kWingmanBelow});
    // With the plane at (160, 100) on a screen 320 wide, the right one starts at (185, -127.5) and
    // ends at (37.5, -27.5).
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
        // Stops a fly-in that may still be running, which would pull against the departure.
        leftWingman_->stopAllActions();
        // Only the left one carries the call-back. Both moves last 1.5 s, so it clears the pair
        // together.
        leftWingman_->runAction(engine::Sequence::create(engine::MoveTo::create(kWingmanSeconds_Out, {-kPeelOff, -kPeelOff}),
                                                         engine::CallFunc::create(done)));
    }
    if (rightWingman_) {
        rightWingman_->stopAllActions();
        rightWingman_->runAction(engine::MoveTo::create(kWingmanSeconds_Out, {kPeelOff, -kPeelOff}));
    }
    // Letting go at once stops their fire and frees the places for a new pair. The departing
    // sprites live on as children of the plane until the call-back removes them.
    leftWingman_.reset();
    rightWingman_.reset();
}

void CPlayerSprite::removeWingMan(const std::weak_ptr<engine::Sprite>& left, const std::weak_ptr<engine::Sprite>& right) {
    if (auto l = left.lock()) l->removeFromParent(true);
    if (auto r = right.lock()) r->removeFromParent(true);
    // If a new pair arrives 0.5 s after the old one left, the members hold the new pair when this
    // runs, and the flag stays set.
    if (!leftWingman_ && !rightWingman_) CGlobalData::getSingleton()->wingman = false;
}
