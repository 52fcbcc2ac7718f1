/*
 * Builds the shot tints, impact sparks and boss warning banner of a battle. Both show functions
 * make a sprite, place it, pass it to addEffect and then run a sequence ending in removeWhenDone,
 * so the caller keeps nothing. A spark's look comes from EffectDice seeded by its position, so the
 * same spot gives the same look.
 */
#include "game/rules/BattleEffects.h"

#include <bit>
#include <string>

#include "engine/actions/Actions.h"
#include "game/rules/BattleTags.h"
#include "game/rules/BattleZOrder.h"
#include "game/state/LanguagePrefix.h"

namespace effects {
namespace {
constexpr float kSparkFrameDelay = 0.035f;
constexpr int kWarningBlinks = 5;
constexpr engine::Vec2 kWarningAt{240.f, 560.f};
constexpr engine::Color3B kPlayerShot{120, 232, 255};  // cool: cyan
constexpr engine::Color3B kEnemyShot{255, 72, 96};     // hot: red, clear of sand and fire alike
}  // namespace

engine::Color3B shotTint(bool playerShot) { return playerShot ? kPlayerShot : kEnemyShot; }

float EffectDice::next() {
    // A xorshift step: a zero state would stay zero and return 0 on each call.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and 1 is not reached.
    return float(state_ >> 8) / float(1u << 24);
}

uint32_t seedAt(engine::Vec2 at) { return std::bit_cast<uint32_t>(at.x) * 31u ^ std::bit_cast<uint32_t>(at.y); }

engine::FiniteTimeActionPtr removeWhenDone() {
    return engine::CallFunc::createWithNode([](engine::Node* n) { n->removeFromParent(true); });
}

engine::FiniteTimeActionPtr showNow() {
    return engine::CallFunc::createWithNode([](engine::Node* n) { n->setVisible(true); });
}

void addEffect(engine::Node& layer, const engine::SpritePtr& effect, int z) {
    effect->setTag(Tag::Effect);
    layer.addChild(effect, z);
}

void showImpactSpark(engine::Node& layer, engine::Vec2 at, bool playerShot) {
    const char* pattern = playerShot ? "SparkPlayer_" : "SparkEnemy_";
    engine::AnimationPtr frames = engine::Animation::fromPattern(pattern, 2, kSparkFrameDelay);
    // front() below needs at least one frame, so without pictures there is no spark.
    if (frames->frames().empty()) return;
    EffectDice dice(seedAt(at));
    auto spark = engine::Sprite::createWithFrame(frames->frames().front());
    spark->setPosition(at);
    spark->setRotation(dice.next() * 360.f);
    // Scale runs from 0.85 up to just under 1.15; swapping the two dice calls would change the
    // look.
    spark->setScale(0.85f + 0.3f * dice.next());
    addEffect(layer, spark, ZOrder::Spark);
    spark->runAction(engine::Sequence::create(
        engine::Animate::create(frames),
        removeWhenDone()));
}

void showBossWarning(engine::Node& layer) {
    auto banner = engine::Sprite::createWithFrameName(localizedName("WarningBanner.png"));
    if (banner->frameName().empty()) return;
    banner->setPosition(kWarningAt);
    addEffect(layer, banner, ZOrder::ScreenFlash);
    banner->runAction(engine::Sequence::create(
        engine::Blink::create(kBossWarningSeconds, kWarningBlinks),
        removeWhenDone()));
}

}  // namespace effects
