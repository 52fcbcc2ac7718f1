/*
 * Restarts the inner action whenever it finishes and passes the unused time on to the next turn.
 * Without an inner action, a step does nothing.
 */
#include "engine/actions/RepeatForever.h"

namespace engine {

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteTimeActionPtr inner) {
    return std::make_shared<RepeatForever>(std::move(inner));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    turns_ = 0;
    innerStarted_ = false;
}

void RepeatForever::step(float dt) {
    if (!target_ || !inner_) return;
    float remaining = dt;
    // Each finished turn uses up its duration, so this ends; the cap guards tiny durations.
    for (int guard = 0; guard < 1000; ++guard) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        inner_->step(remaining);
        // A call-back inside the step may have stopped this action, so the target is tested again
        // before going on.
        if (!target_ || !inner_->isDone()) return;
        remaining = inner_->leftover();
        // Cleared first, so that stop() called from within inner_->stop() does not reach the inner
        // action again.
        innerStarted_ = false;
        inner_->stop();
        ++turns_;
        // A turn this short uses up practically no time, so the loop would otherwise run to its
        // cap.
        if (!target_ || inner_->duration() <= FiniteTimeAction::kTimeEpsilon) return;  // once per frame
    }
}

void RepeatForever::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::forgetTarget() {
    if (inner_) inner_->forgetTarget();
    Action::forgetTarget();
}

ActionPtr RepeatForever::clone() const { return create(inner_ ? inner_->cloneFinite() : nullptr); }

}  // namespace engine
