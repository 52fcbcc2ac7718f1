/*
 * Sets the position from the recorded start plus a share of the offset, so rounding does not build
 * up over frames, but moves made by others meanwhile are overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return std::make_shared<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) start_ = target->position();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

ActionPtr MoveBy::clone() const { return create(duration_, delta_); }
ActionPtr MoveBy::reverse() const { return create(duration_, -delta_); }

}  // namespace engine
