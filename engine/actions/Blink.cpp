/*
 * Derives visibility from the progress alone, and puts the starting visibility back on completion
 * or on an early stop.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<Blink> Blink::create(float duration, int blinks) {
    return std::make_shared<Blink>(duration, blinks);
}

void Blink::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target) originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.f) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.f / float(blinks_);
    // With 2 blinks a slice is 0.5: the node is hidden up to t = 0.25, then shown until 0.5.
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice * 0.5f);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    FiniteTimeAction::stop();
}

ActionPtr Blink::clone() const { return create(duration_, blinks_); }

}  // namespace engine
