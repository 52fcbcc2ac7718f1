/*
 * Sends one bomb up from below the screen to a random point, sets off its explosion there and
 * deals its damage in a single pass. initSprite builds the pictures as children, onEnter starts
 * the rise, and the end of that move calls runBomb. runBomb hides the bomb picture, starts the
 * blasts and the halo, and has damageBattle walk the parent layer. Damage therefore falls once, at
 * the moment of explosion, while the node stays until the halo's sequence removes it.
 */
#include "game/player/CSuperBomb.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/core/Screen.h"
#include "engine/core/WeakCall.h"
#include "game/projectiles/CBullet.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleWalk.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CHittable.h"
#include "game/state/CGlobalData.h"
#include "game/state/LevelRules.h"
#include "game/state/Random.h"

namespace {

constexpr float kSideOffset = 50.f;
constexpr float kSideScale = 2.f;
constexpr float kHaloStart = 0.2f;
constexpr float kHaloEnd = 5.f;
constexpr float kHaloSeconds = 0.8f;  // the bomb is gone when the halo has grown
constexpr float kRiseSeconds = 0.5f;
constexpr float kMargin = 0.125f;     // the explosion point keeps this share of the screen free
// Together with kMargin this leaves equal room on both sides: 0.125 + 0.75 = 0.875. Changing one
// means keeping kSpread = 1 - 2 * kMargin.
constexpr float kSpread = 0.75f;
constexpr float kFrameDelay = 0.1f;
constexpr float kShakeSeconds = 0.5f;
constexpr int kShakeGrid = 2;
constexpr int kShakeRange = 2;

std::shared_ptr<engine::Sprite> holder(engine::Node& bomb, engine::Vec2 at, float scale) {
    auto s = engine::Sprite::create();
    s->setPosition(at);
    s->setScale(scale);
    // The bomb's child list keeps the sprite alive; initSprite stores only weak pointers to it.
    bomb.addChild(s);
    return s;
}

void explode(const std::weak_ptr<engine::Sprite>& weak, const char* prefix) {
    auto holder = weak.lock();
    if (!holder) return;
    holder->runAction(engine::Animate::create(engine::Animation::fromPattern(prefix, 2, kFrameDelay, true)));
}

}  // namespace

std::shared_ptr<CSuperBomb> CSuperBomb::createSuperBomb() {
    auto b = std::make_shared<CSuperBomb>();
    b->initSprite();
    return b;
}

void CSuperBomb::initSprite() {
    win_ = engine::kScreenSize;
    auto bomb = engine::Sprite::createWithFrameName("Bomb01.png");
    addChild(bomb);
    bomb_ = bomb;
    centre_ = holder(*this, {0.f, 0.f}, 1.f);
    right_ = holder(*this, {kSideOffset, kSideOffset}, kSideScale);
    left_ = holder(*this, {-kSideOffset, kSideOffset}, kSideScale);
    auto halo = engine::Sprite::createWithFrameName("Halo01_01.png");
    halo->setScale(kHaloStart);
    addChild(halo);
    halo_ = halo;
}

void CSuperBomb::onEnter() {
    // x is drawn once and used for both start and goal, so the bomb rises vertically. On a screen
    // 800 wide, x lies between 100 and 700.
    const float x = win_.width * kMargin + float(randomUnit()) * win_.width * kSpread;
    setPosition(x, -win_.height * 0.5f);
    const float y = win_.height * kMargin + float(randomUnit()) * win_.height * kSpread;
    runAction(engine::Sequence::create(engine::MoveTo::create(kRiseSeconds, {x, y}),
                                       engine::CallFunc::create(engine::weakCall(this, &CSuperBomb::runBomb))));
}

void CSuperBomb::runBomb() {
    exploded_ = true;
    if (auto bomb = bomb_.lock()) bomb->setVisible(false);
    explode(centre_, "Explode03_");
    explode(right_, "Explode01_");
    explode(left_, "Explode01_");
    if (auto halo = halo_.lock()) halo->runAction(engine::Sequence::create(engine::ScaleTo::create(kHaloSeconds, kHaloEnd),
                                              engine::CallFunc::create(engine::weakCall(this, &CSuperBomb::selfRemove))));
    engine::NodePtr layer = parent();
    // A bomb without a parent still plays its own effects but shakes and hurts nothing.
    if (!layer) return;
    layer->runAction(engine::Shake::create(kShakeSeconds, kShakeGrid, kShakeGrid, kShakeRange, false));
    damageBattle(*layer);
}

void CSuperBomb::damageBattle(engine::Node& layer) {
    const int level = CGlobalData::getSingleton()->levelNumber;
    const int boss = bombBossKind(level);
    // The bomb is a child of the layer, so its position can be compared with the boxes of the
    // layer's other children.
    const engine::Vec2 at = position();
    forEachTagged(layer, {Tag::Enemy, Tag::Army, Tag::Helicopter, Tag::EnemyBullet, Tag::Boss, Tag::Drone},
                  [&](engine::Node& child) {
        switch (child.tag()) {
        case Tag::Enemy:
        case Tag::Army:
        case Tag::Helicopter:
            if (CHittable* target = hittableOf(child)) target->underAttack(kDamage);
            break;
        case Tag::EnemyBullet:
            // Bullets are taken out directly, not through underAttack, so hit points left on a
            // shot do not matter.
            if (auto* bullet = dynamic_cast<CBullet*>(&child)) bullet->selfRemove();
            break;
        case Tag::Boss: {
            // Only the level's own boss, and only under the blast.
            auto* id = dynamic_cast<CBossIdentity*>(&child);
            CHittable* target = hittableOf(child);
            // A boss value of 0 rules out every boss on this level. The null tests must stay ahead
            // of the calls that use id and target.
            if (boss && id && target && id->bossKind() == boss && target->isCheck() &&
                target->getCurBoundbox().containsPoint(at))
                target->underAttack(kDamage);
            break;
        }
        case Tag::Drone:
            // The explosion point plays no part for drones: the level's rule and isCheck decide
            // alone.
            if (bombHitsDrones(level)) {
                CHittable* target = hittableOf(child);
                if (target && target->isCheck()) target->underAttack(kDamage);
            }
            break;
        default: break;
        }
    });
}
