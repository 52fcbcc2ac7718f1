/*
 * Runs a pickup that drifts across the battlefield, bounces off its edges, shrinks with age and
 * gives its effect to the plane that touches it. UpdateItem drives it: ageing first, then the
 * collision test, then the movement. Expiry and collection both only set state_ to kFinished, and
 * the following update removes the item from its parent. The effect itself is applied by collect,
 * which works from its arguments and CGlobalData alone.
 */
#include "game/player/CItemSprite.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Screen.h"
#include "game/player/CPlayerSprite.h"
#include "game/rules/BattleZOrder.h"
#include "game/rules/CAssess.h"
#include "game/rules/CBattleField.h"
#include "game/state/CGlobalData.h"
#include "game/state/Music.h"
#include "game/state/Random.h"

namespace {

// 0.75 x 300 gives 225 points per second on each axis, about 318 along the diagonal.
constexpr float kSpeed = 0.75f;       // per axis, times kSpeedScale points per second
constexpr float kSpeedScale = 300.f;
constexpr float kShrinkEvery = 2.f;   // seconds between the steps of 0.1
constexpr float kFrameDelay = 0.1f;
constexpr int kHealAmount = 10;
constexpr int kMaxLives = 9;
constexpr int kRocketStockLimit = 30;  // above it no rocket pickup drops

struct Look {
    const char* prefix;  // the animation "<prefix>NN.png"
    int label;           // the pop-up shown on collection
};
// By ITEM_KINDS value.
constexpr Look kLooks[] = {
    {nullptr, 0},
    {"Item_HP_", 5},
    {"Item_FireDefault_", 4},
    {"Item_FireBall_", 7},
    {"Item_IronCurtain_", 8},
    {"Item_ShieldTaken_", 9},
    {"Item_TrackRocket_", 10},
    {"Item_SuperGun_", 11},
    {"Item_Life_", 6},
    {"Item_WingMan_", 12},
    {"Item_SideBullet_", 13},
};

// Guards each use of kLooks as an index check; a new kind needs both a row there and a wider range
// here.
bool known(int kind) { return kind > ITEM_NONE && kind <= ITEM_SIDEBULLET; }

}  // namespace

std::shared_ptr<CItemSprite> CItemSprite::createItem(ITEM_KINDS kind) {
    auto item = std::make_shared<CItemSprite>();
    item->initSprite(kind);
    item->scheduleUpdate();
    return item;
}

// ITEM_NONE asks for a random kind, while a named kind is taken as it is, without the limits of
// ItemRandom. The fixed first frame gives the sprite a picture even if no animation starts.
void CItemSprite::initSprite(ITEM_KINDS kind) {
    win_ = engine::kScreenSize;
    kind_ = kind == ITEM_NONE ? ItemRandom() : kind;
    setDisplayFrameByName("Item_HP_01.png");
    if (known(kind_)) {
        auto loop = engine::Animation::fromPattern(kLooks[kind_].prefix, 2, kFrameDelay, true);
        runAction(engine::RepeatForever::create(engine::Animate::create(std::move(loop))));
    }
    state_ = kActive;
}

// The added 1 skips ITEM_NONE. Unsuitable results are replaced, not drawn again, which makes
// health and default fire more frequent. A stock of 30 rockets still allows another rocket pickup;
// 31 turns it into health.
ITEM_KINDS CItemSprite::ItemRandom() {
    auto k = static_cast<ITEM_KINDS>(randomInt(10) + 1);
    const CGlobalData* g = CGlobalData::getSingleton();
    if (k == ITEM_TRACKROCKET && g->rockets > kRocketStockLimit) k = ITEM_HP;
    if (k == ITEM_WINGMAN && g->wingman) k = ITEM_HP;
    if (k == ITEM_LIFE) k = ITEM_FIREDEFAULT;  // lives are never left to chance
    return k;
}

// Each axis is flipped independently, so the item sets off along one of four diagonals.
void CItemSprite::onEnter() {
    velocity_ = {kSpeed, kSpeed};
    if (randomUnit() > 0.5) velocity_.x = -velocity_.x;
    if (randomUnit() > 0.5) velocity_.y = -velocity_.y;
}

void CItemSprite::UpdateItem(float dt) {
    if (state_ == kActive) {
        age_ += dt;
        if (age_ > kLifeSeconds) {
            setVisible(false);
            state_ = kFinished;
        }
        // When shrinkCount_ is 3, the step comes once age_ passes 6 s and sets the scale to 0.7.
        // At most one step is taken per update.
        if (age_ > kShrinkEvery * float(shrinkCount_)) {
            setScale(float(10 - shrinkCount_) / 10.f);
            ++shrinkCount_;
        }
    } else if (state_ == kFinished) {
        removeFromParent(true);
        // Returns at once, since the item has left the tree and must neither collide nor move any
        // more.
        return;
    }
    LogicOfCollision();

    engine::Vec2 p = position() + velocity_ * dt * kSpeedScale;
    const float top = win_.height - kHudStrip;
    // The overshoot is mirrored back inside: at a width of 480, x = 485 becomes 475. The velocity
    // gets a fixed sign instead of being negated, so it points inwards whatever it was before. The
    // upper edge lies below the strip kept for the HUD.
    if (p.x > win_.width) {
        p.x = 2.f * win_.width - p.x;
        velocity_.x = -kSpeed;
    }
    if (p.x < 0.f) {
        p.x = -p.x;
        velocity_.x = kSpeed;
    }
    if (p.y > top) {
        p.y = 2.f * top - p.y;
        velocity_.y = -kSpeed;
    }
    if (p.y < 0.f) {
        p.y = -p.y;
        velocity_.y = kSpeed;
    }
    setPosition(p);
}

void CItemSprite::LogicOfCollision() {
    if (state_ == kFinished) return;
    std::shared_ptr<CPlayerSprite> plane = battlePlayer(*this);
    if (!plane || plane->isDead() || !plane->boundingBox().intersectsRect(boundingBox())) return;

    // Set before the effect is applied, so that a pickup counts only once.
    state_ = kFinished;
    collect(kind_, *plane, position());
}

void CItemSprite::collect(ITEM_KINDS kind, CPlayerSprite& plane, engine::Vec2 where) {
    if (!known(kind)) return;
    CGlobalData* g = CGlobalData::getSingleton();
    switch (kind) {
    case ITEM_HP: plane.addHealthPoint(kHealAmount); break;
    // At 9 lives the count stays at 9, but the pop-up and the sound still follow.
    case ITEM_LIFE: g->lives = std::min(g->lives + 1, kMaxLives); break;
    default: plane.addItemKind(kind); break;
    }
    // The pop-up is attached to the plane's parent, not to the item, so it outlasts the item's
    // removal. Without a parent it is left out, and the sound still plays.
    if (engine::NodePtr layer = plane.parent())
        layer->addChild(CAssess::createAssess({kLooks[kind].label, where}), ZOrder::Assess);
    Music::playItemEffect();
}

void CItemSprite::dumpState(skybolt::JsonWriter& out) const {
    out.field("state", state_);
    out.field("kind", int(kind_));
    out.field("age", age_);
}
