/*
 * Keeps the running actions in one flat list, in the order they were run, and links each node's
 * live entries into a chain of list indexes that starts at the node. Stopping an action only
 * unlinks its entry and marks it dead, so indexes held by the other entries, the actions and a
 * pass in progress stay good. Compaction closes the gaps and renews those indexes, and it is put
 * off while update() is on the stack.
 */
#include "engine/actions/ActionManager.h"

#include "engine/core/Node.h"
#include "engine/core/NodeChains.h"

namespace engine {

void ActionManager::addAction(ActionPtr action, Node* target) {
    if (!action || !target) return;
    // An action runs on one node at a time: running it again restarts it here.
    removeAction(action.get());
    action->startWithTarget(target);
    // Read after startWithTarget(), so entries added or swept during that call cannot make the
    // index stale.
    const int index = int(entries_.size());
    action->managerSlot_ = index;
    entries_.push_back({std::move(action), target, -1, true});
    // Taken after push_back(), which may move the entries this pointer walks through; stopping at
    // the first negative link puts the new entry last.
    int* link = &target->actionHead_;
    while (*link >= 0) link = &entries_[std::size_t(*link)].next;
    *link = index;
    ++target->actionCount_;
}

void ActionManager::kill(int index, bool callStop) {
    Entry& e = entries_[std::size_t(index)];
    if (!e.live) return;
    int* link = &e.target->actionHead_;
    while (*link != index) link = &entries_[std::size_t(*link)].next;
    *link = e.next;
    e.next = -1;
    e.live = false;
    ++dead_;
    --e.target->actionCount_;
    e.action->managerSlot_ = -1;
    if (callStop) {
        // The entry is already unlinked, dead and without a slot here, so a nested removeAction()
        // for the same action returns at once. After stop() the reference e may dangle.
        ActionPtr keep = e.action;  // stop() may run code that drops the last owner (and grow the list)
        keep->stop();
    }
}

int ActionManager::findByTag(int tag, const Node* target) const {
    if (!target) return -1;
    for (int i = target->actionHead_; i >= 0; i = entries_[std::size_t(i)].next)
        if (entries_[std::size_t(i)].action->tag() == tag) return i;
    return -1;
}

void ActionManager::removeAction(const Action* action) {
    if (!action || action->managerSlot_ < 0) return;
    kill(action->managerSlot_, true);
    maybeSweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (int i = findByTag(tag, target); i >= 0) kill(i, true);
    maybeSweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Oldest first; stop() may stop others or run new ones, which join the chain.
    while (target->actionHead_ >= 0) kill(target->actionHead_, true);
    maybeSweep();
}

void ActionManager::dropTarget(Node* target) {
    for (int i = target->actionHead_; i >= 0;) {
        Entry& e = entries_[std::size_t(i)];
        // Read before the link is cleared below, or the walk would end after one entry.
        const int next = e.next;
        e.live = false;
        e.next = -1;
        e.action->managerSlot_ = -1;
        e.action->forgetTarget();
        ++dead_;
        i = next;
    }
    target->actionHead_ = -1;
    target->actionCount_ = 0;
    maybeSweep();
}

ActionPtr ActionManager::getActionByTag(int tag, const Node* target) const {
    const int i = findByTag(tag, target);
    return i >= 0 ? entries_[std::size_t(i)].action : nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
    return target ? std::size_t(target->actionCount_) : 0;
}

std::size_t ActionManager::size() const { return entries_.size() - dead_; }

void ActionManager::update(float dt) {
    ++passDepth_;
    // Fixed before the loop, so entries appended by a step wait for the next pass. The loop
    // indexes the list afresh each time because an append may reallocate it.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries_[i].live || !entries_[i].target->isRunning()) continue;
        // Keep both alive for the step: a call-back may remove the node or stop the action.
        ActionPtr action = entries_[i].action;
        NodePtr node = entries_[i].target->weak_from_this().lock();
        action->step(dt);
        // The step may have killed this entry already; i still names it because no sweep runs
        // during a pass.
        if (entries_[i].live && action->isDone()) kill(int(i), true);
    }
    --passDepth_;
    sweep();
}

void ActionManager::maybeSweep() {
    if (worthCompacting(dead_, entries_.size())) sweep();
}

void ActionManager::sweep() {
    if (passDepth_ > 0 || dead_ == 0) return;
    compactChains(
        entries_, moved_, [](Entry& e) -> int& { return e.target->actionHead_; },
        [](Entry& e, int to) { e.action->managerSlot_ = to; });
    dead_ = 0;
}

void ActionManager::clear() {
    for (auto& e : entries_)
        if (e.live) {
            // Dead entries are skipped because their node may have been destroyed since.
            --e.target->actionCount_;
            e.target->actionHead_ = -1;
            e.action->managerSlot_ = -1;
            e.live = false;
        }
    entries_.clear();
    dead_ = 0;
}

}  // namespace engine
