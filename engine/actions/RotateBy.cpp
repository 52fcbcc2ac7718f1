/*
 * Adds a share of the angle to the rotation recorded at the start. The sum is not wrapped, so
 * turns beyond 360 degrees run in full.
 */
#include "engine/actions/RotateBy.h"

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) start_ = target->rotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

ActionPtr RotateBy::clone() const { return create(duration_, delta_); }
ActionPtr RotateBy::reverse() const { return create(duration_, -delta_); }

}  // namespace engine
