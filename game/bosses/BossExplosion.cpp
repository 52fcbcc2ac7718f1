/*
 * Plays a series of blasts on one holder node as a single action sequence, moving the holder
 * between them and ending with a callback. runExplosionChainOn works out the area from a boss part
 * and passes it to runExplosionChain.
 */
#include "game/bosses/BossExplosion.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "game/state/Random.h"

namespace {
constexpr float kFrameDelay = 0.066f;
constexpr float kMoveTime = 0.1f;

engine::AnimationPtr blast() { return engine::Animation::fromPattern("Explode03_", 2, kFrameDelay, true); }
}  // namespace

void runExplosionChain(engine::Node& holder, engine::Vec2 corner, engine::Size area, int points,
                       std::function<void()> done) {
    std::vector<engine::Vec2> spots;
    for (int i = 0; i < points; ++i) {
        const float r1 = float(randomUnit());
        const float r2 = float(randomUnit());
        // For a corner at (50, 300), an area of 200 x 100 and draws of 0.5 and 0.8, the spot is
        // (150, 340).
        spots.push_back(corner + engine::Vec2(r1 * area.width, r2 * area.height * 0.5f));
    }
    engine::AnimationPtr animation = blast();
    std::vector<engine::FiniteTimeActionPtr> steps{engine::Animate::create(animation)};
    for (engine::Vec2 spot : spots) {
        steps.push_back(engine::MoveTo::create(kMoveTime, spot));
        steps.push_back(engine::Animate::create(animation));
    }
    steps.push_back(engine::CallFunc::create(std::move(done)));
    holder.runAction(engine::Sequence::create(std::move(steps)));
}

void runExplosionChainOn(engine::Node& holder, const engine::Node* part, std::function<void()> done) {
    engine::Vec2 corner = holder.position();
    engine::Size area;
    if (part) {
        area = part->contentSize();
        // This is in the part's parent's coordinates, so the holder must share that parent for the
        // blasts to land on the part.
        corner = part->position() - engine::Vec2{area.width, area.height} * 0.5f;
    }
    runExplosionChain(holder, corner, area, kChainPoints, std::move(done));
}

float explosionChainDuration(int points) {
    // Ten points give eleven blasts plus 1 s of moves.
    return float(points + 1) * blast()->duration() + float(points) * kMoveTime;
}
