/*
 * Interpolates from the position recorded at the start, and sets the exact end position once t
 * reaches 1, free of rounding error.
 */
#include "engine/actions/MoveTo.h"

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::make_shared<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) start_ = target->position();
}

void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t >= 1.f ? end_ : start_ + (end_ - start_) * t);
}

ActionPtr MoveTo::clone() const { return create(duration_, end_); }

}  // namespace engine
