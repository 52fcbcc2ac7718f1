/*
 * Fixes the signed difference to the end angle at the start, then adds a growing share of it to
 * the start angle.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}

float RotateTo::shortestTurn(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes 20; from 180 to 0, -180 becomes 180.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    start_ = target->rotation();
    diff_ = shortestTurn(start_, endAngle_);
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

ActionPtr RotateTo::clone() const { return create(duration_, endAngle_); }

}  // namespace engine
