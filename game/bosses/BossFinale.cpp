/*
 * Draws a boss's end on its parent layer with three blasts, a flash, a shake and flying debris.
 * showBossFinale reads the boss's bounding box once and places the blasts and debris from it, so
 * the effects do not refer to the boss afterwards. The helpers each create sprites that play a
 * timed sequence ending in their own removal. The variation in the debris comes from dice seeded
 * with the box's centre.
 */
#include "game/bosses/BossFinale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "game/rules/BattleEffects.h"
#include "game/rules/BattleZOrder.h"

namespace {

constexpr float kBlastFrameDelay = 0.07f;
constexpr float kBlastPicture = 168.f;      // Explode03's side
constexpr float kBlastCover = 1.15f;        // the blast reaches past the wreck's box
constexpr float kLeastBlastScale = 1.6f;
constexpr float kSideBlastDelay = 0.12f;
constexpr float kFlashSeconds = 0.45f;
constexpr uint8_t kFlashOpacity = 235;
constexpr float kShakeSeconds = 0.4f;
constexpr int kShakeColumns = 4, kShakeRows = 6, kShakeRange = 6;
constexpr int kDebris = 14;
constexpr float kDebrisDelay = 0.15f;
constexpr float kDebrisSeconds = 1.1f;
constexpr float kWhiteOutSide = 16.f;        // WhiteOut.png's side

void blastAt(engine::Node& layer, engine::Vec2 at, float scale, float delay) {
    engine::AnimationPtr frames = engine::Animation::fromPattern("Explode03_", 2, kBlastFrameDelay);
    // Without any frame there is no picture to start from, and front() on an empty list would be
    // undefined.
    if (frames->frames().empty()) return;
    auto blast = engine::Sprite::createWithFrame(frames->frames().front());
    blast->setPosition(at);
    blast->setScale(scale);
    // A delayed blast stays hidden until showNow, otherwise its first frame would stand still on
    // the screen during the wait.
    blast->setVisible(delay <= 0.f);
    effects::addEffect(layer, blast, ZOrder::Spark);
    blast->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        effects::showNow(),
        engine::Animate::create(frames), effects::removeWhenDone()));
}

void flashScreen(engine::Node& layer) {
    auto flash = engine::Sprite::createWithFrameName("WhiteOut.png");
    const engine::Size screen = engine::kScreenSize;
    flash->setPosition(screen.width / 2, screen.height / 2);
    // Stretches the small square picture over the whole screen: a height of 800 needs a factor of
    // 50.
    flash->setScale(screen.width / kWhiteOutSide, screen.height / kWhiteOutSide);
    flash->setOpacity(kFlashOpacity);
    effects::addEffect(layer, flash, ZOrder::ScreenFlash);
    flash->runAction(engine::Sequence::create(engine::FadeTo::create(kFlashSeconds, 0),
                                              effects::removeWhenDone()));
}

void throwDebris(engine::Node& layer, engine::Vec2 at, float reach, effects::EffectDice& dice) {
    for (int i = 0; i < kDebris; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Debris_%02d.png", i % 4 + 1);
        auto piece = engine::Sprite::createWithFrameName(name);
        // Each piece gets its own sector of 360 / 14, about 25.7 degrees, and the dice only shift
        // it within that sector, so the fragments spread all round. Piece 3 with a roll of 0.5
        // flies at 3.5 sectors, which is 90 degrees, straight up.
        const float angle = (float(i) + dice.next()) * (6.2831853f / float(kDebris));
        // Rolls from 0 to 1 give 0.6 to 1.4 times the reach, so the pieces do not form a ring.
        const float distance = reach * (0.6f + 0.8f * dice.next());
        piece->setPosition(at);
        piece->setScale(0.8f + 0.9f * dice.next());
        piece->setRotation(dice.next() * 360.f);
        piece->setVisible(false);
        effects::addEffect(layer, piece, ZOrder::Spark);
        const engine::Vec2 away{std::cos(angle) * distance, std::sin(angle) * distance};
        // After a short wait under the first blast, the flight, the spin and the fade run together
        // for the same time, so a piece is fully transparent when it is removed.
        piece->runAction(engine::Sequence::create(
            engine::DelayTime::create(kDebrisDelay + 0.1f * dice.next()),
            effects::showNow(),
            engine::Spawn::create(engine::MoveBy::create(kDebrisSeconds, away),
                                  engine::RotateBy::create(kDebrisSeconds, (dice.next() - 0.5f) * 720.f),
                                  engine::FadeTo::create(kDebrisSeconds, 0)),
            effects::removeWhenDone()));
    }
}

}  // namespace

// Must be called while the boss is still on its layer, because both the parent and the box are
// read from it; without a parent nothing is drawn.
void showBossFinale(const engine::Node& boss) {
    std::shared_ptr<engine::Node> layer = boss.parent();
    if (!layer) return;
    const engine::Rect box = boss.boundingBox();
    const engine::Vec2 centre{box.midX(), box.midY()};
    const float side = std::max(box.size.width, box.size.height);
    effects::EffectDice dice(effects::seedAt(centre));
    // A boss 300 on its longer side gets 300 * 1.15 / 168, about 2.05. One of 200 would get 1.37
    // and is raised to the minimum of 1.6.
    const float scale = std::max(kLeastBlastScale, side * kBlastCover / kBlastPicture);
    blastAt(*layer, centre, scale, 0.f);
    blastAt(*layer, centre + engine::Vec2{-box.size.width * 0.3f, box.size.height * 0.15f}, scale * 0.55f, kSideBlastDelay);
    blastAt(*layer, centre + engine::Vec2{box.size.width * 0.3f, -box.size.height * 0.1f}, scale * 0.55f,
            2.f * kSideBlastDelay);
    flashScreen(*layer);
    layer->runAction(engine::Shake::create(kShakeSeconds, kShakeColumns, kShakeRows, kShakeRange, false));
    throwDebris(*layer, centre, side * 0.9f, dice);
}
