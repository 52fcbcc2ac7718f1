/*
 * Drives the inner action by hand: start, step, and on completion stop and start again, within one
 * frame if time is left. It overrides step() rather than update() because the inner action must
 * receive real time, not progress.
 */
#include "engine/actions/Repeat.h"

namespace engine {

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr inner, int times) {
    return std::make_shared<Repeat>(std::move(inner), times);
}

// times_ tests the member inner_, which is initialized first; the parameter is empty after the
// move. Without an inner action times_ is 0, so step() finishes before touching it.
Repeat::Repeat(FiniteTimeActionPtr inner, int times)
    : FiniteTimeAction(0.f), inner_(std::move(inner)), times_(times > 0 && inner_ ? times : 0) {
    if (inner_) duration_ = inner_->duration() * float(times_);
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    turns_ = 0;
    innerStarted_ = false;
}

void Repeat::step(float dt) {
    if (done_ || !target_) return;
    elapsed_ += dt;
    if (times_ == 0) {
        done_ = true;
        return;
    }
    float remaining = dt;
    while (true) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        inner_->step(remaining);
        if (!target_ || !inner_->isDone()) return;
        // With a 1 s inner action, 3 turns and dt = 2.5, two turns finish and the third gets 0.5
        // s.
        remaining = inner_->leftover();
        // Cleared before the call, so a nested stop() does not stop the inner action twice.
        innerStarted_ = false;
        inner_->stop();
        if (!target_) return;
        if (++turns_ >= times_) {
            done_ = true;
            return;
        }
    }
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

void Repeat::forgetTarget() {
    if (inner_) inner_->forgetTarget();
    FiniteTimeAction::forgetTarget();
}

ActionPtr Repeat::clone() const { return create(inner_ ? inner_->cloneFinite() : nullptr, times_); }

ActionPtr Repeat::reverse() const {
    auto r = inner_ ? std::dynamic_pointer_cast<FiniteTimeAction>(inner_->reverse()) : nullptr;
    return r ? create(r, times_) : nullptr;
}

}  // namespace engine
