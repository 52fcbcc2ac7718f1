/*
 * Turns frame time into progress for timed actions, ending on exactly 1 and ignoring steps after
 * that.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() { target_ = nullptr; }

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
}

void FiniteTimeAction::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    if (reachedEnd()) {
        done_ = true;
        update(1.f);
        return;
    }
    // With a 2 s duration, 0.5 s elapsed gives 0.25.
    update(duration_ > 0.f ? elapsed_ / duration_ : 1.f);
}

}  // namespace engine
