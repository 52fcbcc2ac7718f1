/*
 * Interpolates opacity between two byte values. A plain fade reads its start from the node at each
 * start, while the fixed fades keep the one given at construction.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (target && !fixedStart_) start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = float(start_) + (float(end_) - float(start_)) * t;
    // Rounds to nearest: from 255 to 0 at t = 0.5, 127.5 becomes 128.
    target_->setOpacity(t >= 1.f ? end_ : uint8_t(std::lround(v)));
}

ActionPtr FadeTo::clone() const { return create(duration_, end_); }

std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::make_shared<FadeIn>(duration); }
// Overridden because FadeTo's clone would lose the fixed start of 0.
ActionPtr FadeIn::clone() const { return create(duration_); }
ActionPtr FadeIn::reverse() const { return FadeOut::create(duration_); }

std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::make_shared<FadeOut>(duration); }
ActionPtr FadeOut::clone() const { return create(duration_); }
ActionPtr FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace engine
