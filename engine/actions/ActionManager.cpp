#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void ActionManager::addAction(ActionPtr action, Node* target) {
    if (!action || !target) return;
    // An action runs on one node at a time: running it again restarts it here.
    removeAction(action.get());
    action->startWithTarget(target);
    action->managerSlot_ = int(entries_.size());
    entries_.push_back({std::move(action), target, true});
    ++target->actionCount_;
}

void ActionManager::kill(Entry& e, bool callStop) {
    if (!e.live) return;
    e.live = false;
    dirty_ = true;
    --e.target->actionCount_;
    e.action->managerSlot_ = -1;
    if (callStop) {
        ActionPtr keep = e.action;  // stop() may run code that drops the last owner
        keep->stop();
    }
}

void ActionManager::removeAction(const Action* action) {
    if (!action || action->managerSlot_ < 0) return;
    kill(entries_[std::size_t(action->managerSlot_)], true);
    sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.live && e.target == target && e.action->tag() == tag) {
            kill(e, true);
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Index loop: stop() may add entries.
    for (std::size_t i = 0; i < entries_.size() && target->actionCount_ > 0; ++i)
        if (entries_[i].live && entries_[i].target == target) kill(entries_[i], true);
    sweep();
}

void ActionManager::dropTarget(Node* target) {
    for (auto& e : entries_)
        if (e.live && e.target == target) {
            e.live = false;
            e.action->managerSlot_ = -1;
            e.action->forgetTarget();
            --target->actionCount_;
            dirty_ = true;
        }
    sweep();
}

ActionPtr ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_)
        if (e.live && e.target == target && e.action->tag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.live && e.target == target) ++n;
    return n;
}

std::size_t ActionManager::size() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.live) ++n;
    return n;
}

void ActionManager::update(float dt) {
    ++passDepth_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries_[i].live || !entries_[i].target->isRunning()) continue;
        // Keep both alive for the step: a call-back may remove the node or stop the action.
        ActionPtr action = entries_[i].action;
        NodePtr node = entries_[i].target->weak_from_this().lock();
        action->step(dt);
        // entries_ may have grown (reallocated) during the step.
        Entry& e = entries_[i];
        if (e.live && action->isDone()) kill(e, true);
    }
    --passDepth_;
    sweep();
}

void ActionManager::sweep() {
    if (passDepth_ > 0 || !dirty_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }),
                   entries_.end());
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].action->managerSlot_ = int(i);
    dirty_ = false;
}

void ActionManager::clear() {
    for (auto& e : entries_)
        if (e.live) {
            --e.target->actionCount_;
            e.action->managerSlot_ = -1;
            e.live = false;
        }
    entries_.clear();
    dirty_ = false;
}

}  // namespace engine
