/*
 * Plays finite actions in order: current_ is the index of the part whose turn it is, and
 * currentStarted_ tells whether that part has been started. startWithTarget rewinds both, and step
 * starts a part only when its turn comes. A part may stop the whole sequence from inside a call,
 * so step looks at target_ again after stepping or stopping one.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {
float totalDuration(const std::vector<FiniteTimeActionPtr>& actions) {
    float d = 0.f;
    for (const auto& a : actions) d += a->duration();
    return d;
}
}  // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions) : FiniteTimeAction(0.f), actions_(std::move(actions)) {
    // Nulls must go first, because totalDuration and step dereference each entry.
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
    duration_ = totalDuration(actions_);
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::step(float dt) {
    if (done_ || !target_) return;
    elapsed_ += dt;
    float remaining = dt;
    while (current_ < actions_.size()) {
        FiniteTimeActionPtr a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        a->step(remaining);
        if (!target_) return;  // stopped from inside the step
        if (!a->isDone()) return;
        // With parts of 0.3 and 0.5 and a dt of 0.4, the first leaves 0.1 for the second.
        remaining = a->leftover();
        // Moving on before a->stop() keeps a nested stop() from stopping this part twice.
        currentStarted_ = false;
        ++current_;
        a->stop();
        if (!target_) return;
    }
    done_ = true;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    FiniteTimeAction::stop();
}

void Sequence::forgetTarget() {
    for (auto& a : actions_) a->forgetTarget();
    FiniteTimeAction::forgetTarget();
}

ActionPtr Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    copies.reserve(actions_.size());
    for (const auto& a : actions_) copies.push_back(a->cloneFinite());
    return create(std::move(copies));
}

ActionPtr Sequence::reverse() const {
    std::vector<FiniteTimeActionPtr> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto r = std::dynamic_pointer_cast<FiniteTimeAction>((*it)->reverse());
        // One part without a finite reverse makes the whole result null.
        if (!r) return nullptr;
        reversed.push_back(std::move(r));
    }
    return create(std::move(reversed));
}

}  // namespace engine
