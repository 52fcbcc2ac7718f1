/*
 * Turns elapsed time into a frame index and hands that frame to the sprite only when the index
 * changes. The cast at the start decides whether there is a sprite to drive; the frame it shows
 * then is kept for stop() to put back if the animation asks for it.
 */
#include "engine/actions/Animate.h"

#include "engine/core/Sprite.h"

namespace engine {

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) { return std::make_shared<Animate>(std::move(animation)); }

Animate::Animate(AnimationPtr animation)
    : FiniteTimeAction(animation ? animation->duration() : 0.f), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    original_ = sprite_ ? sprite_->displayFrame() : nullptr;
    shown_ = -1;
}

void Animate::update(float t) {
    if (!sprite_ || !target_ || !animation_) return;
    const auto& frames = animation_->frames();
    const int n = int(frames.size());
    if (n == 0) return;
    // From the elapsed time, not t: t * n lands just below whole numbers.
    float delay = animation_->delayPerFrame();
    // With 4 frames of 0.25 s, 0.5 s elapsed gives index 2, and t = 1 gives 3, the last.
    int index = t >= 1.f || delay <= 0.f ? n - 1 : int((elapsed_ + kTimeEpsilon) / delay);
    // The added epsilon can lift the quotient to n just before the end.
    if (index >= n) index = n - 1;
    if (index != shown_) {
        shown_ = index;
        sprite_->setDisplayFrame(frames[std::size_t(index)]);
    }
}

void Animate::stop() {
    if (sprite_ && target_ && animation_ && animation_->restoreOriginalFrame()) sprite_->setDisplayFrame(original_);
    sprite_ = nullptr;
    original_.reset();
    FiniteTimeAction::stop();
}

void Animate::forgetTarget() {
    sprite_ = nullptr;
    FiniteTimeAction::forgetTarget();
}

ActionPtr Animate::clone() const { return create(animation_); }

}  // namespace engine
