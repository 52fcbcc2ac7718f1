/*
 * Runs a list of finite actions together, handing each unfinished one the same dt. finished_ runs
 * parallel to actions_ and marks the parts that need no more step or stop calls; startWithTarget
 * clears it for a new run. The spawn is done in the step where no part is left unfinished, so an
 * empty one is done at its first step.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions) : FiniteTimeAction(0.f), actions_(std::move(actions)) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
    // Parts of 0.5, 2 and 1 give a duration of 2.
    for (const auto& a : actions_) duration_ = std::max(duration_, a->duration());
    finished_.assign(actions_.size(), 0);
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::step(float dt) {
    if (done_ || !target_) return;
    elapsed_ += dt;
    bool all = true;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeActionPtr a = actions_[i];
        a->step(dt);
        if (!target_) return;
        if (a->isDone()) {
            // Marked before a->stop(), so that a nested Spawn::stop() skips this part.
            finished_[i] = 1;
            a->stop();
            // A null target_ here means the part's stop ended the whole spawn.
            if (!target_) return;
        } else {
            all = false;
        }
    }
    if (all) done_ = true;
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    FiniteTimeAction::stop();
}

void Spawn::forgetTarget() {
    for (auto& a : actions_) a->forgetTarget();
    FiniteTimeAction::forgetTarget();
}

ActionPtr Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    copies.reserve(actions_.size());
    for (const auto& a : actions_) copies.push_back(a->cloneFinite());
    return create(std::move(copies));
}

}  // namespace engine
