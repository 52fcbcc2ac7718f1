/*
 * Holds the scheduled callbacks in one vector, in call order, and links each node's live entries
 * by index, starting at the node's scheduledHead_. Adding appends an entry and makes it the head;
 * removing unlinks it and marks it dead but leaves the slot, so indices stay good while update()
 * walks the vector. Dead slots go in sweep(), which waits until no pass is running.
 */
#include "engine/runtime/Scheduler.h"

#include "engine/core/Node.h"
#include "engine/core/NodeChains.h"

namespace engine {

// A node's chain runs from its newest entry (the highest index) to its oldest.
int Scheduler::find(const Node* target, bool isUpdate, const std::string& key) const {
    if (!target) return -1;
    for (int i = target->scheduledHead_; i >= 0; i = entries_[std::size_t(i)].next) {
        const Entry& e = entries_[std::size_t(i)];
        if (e.isUpdate == isUpdate && (isUpdate || e.key == key)) return i;
    }
    return -1;
}

void Scheduler::add(Node* target, bool isUpdate, Callback callback, const std::string& key) {
    if (!target) return;
    if (int i = find(target, isUpdate, key); i >= 0) {
        if (!isUpdate) entries_[std::size_t(i)].callback = std::move(callback);
        return;
    }
    // The old head becomes the new entry's next. If the node's newest entry is 3 and the vector
    // holds 7 slots, the new entry gets index 7 with next 3, and the head becomes 7.
    entries_.push_back(
        {target, target->scheduledHead_, isUpdate, true, isUpdate ? std::string() : key, std::move(callback)});
    target->scheduledHead_ = int(entries_.size() - 1);
    ++target->scheduledCount_;
}

void Scheduler::kill(int index) {
    Entry& e = entries_[std::size_t(index)];
    if (!e.live) return;
    // link points at the int that names this entry, be it the node's head or a newer entry's next,
    // so both cases unlink alike. A live entry is in its target's chain, so the search ends.
    int* link = &e.target->scheduledHead_;
    while (*link != index) link = &entries_[std::size_t(*link)].next;
    *link = e.next;
    e.live = false;
    e.next = -1;
    --e.target->scheduledCount_;
    ++dead_;
}

void Scheduler::scheduleUpdate(Node* target) { add(target, true, nullptr, {}); }

void Scheduler::unscheduleUpdate(Node* target) {
    if (int i = find(target, true, {}); i >= 0) kill(i);
    maybeSweep();
}

void Scheduler::schedule(Node* target, Callback callback, const std::string& key) {
    if (callback) add(target, false, std::move(callback), key);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (int i = find(target, false, key); i >= 0) kill(i);
    maybeSweep();
}

void Scheduler::unscheduleAll(Node* target) {
    if (!target) return;
    while (target->scheduledHead_ >= 0) kill(target->scheduledHead_);
    maybeSweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, false, key) >= 0; }

bool Scheduler::isUpdateScheduled(const Node* target) const { return find(target, true, {}) >= 0; }

std::size_t Scheduler::size() const { return entries_.size() - dead_; }

void Scheduler::update(float dt) {
    ++passDepth_;
    // The loop uses indices up to a fixed count because a callback that schedules something may
    // reallocate entries_, which would break iterators and references.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries_[i].live) continue;
        Node* target = entries_[i].target;
        if (!target->isRunning()) continue;
        NodePtr keep = target->weak_from_this().lock();  // the call may remove the node
        if (entries_[i].isUpdate) {
            target->update(dt);
        } else {
            // A copy: the call may replace or drop its own entry's callback.
            Callback cb = entries_[i].callback;
            cb(dt);
        }
    }
    --passDepth_;
    sweep();
}

void Scheduler::maybeSweep() {
    if (worthCompacting(dead_, entries_.size())) sweep();
}

void Scheduler::sweep() {
    // An update() called from a callback must not compact the vector under the outer loop's index,
    // hence a depth and not a flag.
    if (passDepth_ > 0 || dead_ == 0) return;
    compactChains(
        entries_, moved_, [](Entry& e) -> int& { return e.target->scheduledHead_; }, [](Entry&, int) {});
    dead_ = 0;
}

void Scheduler::clear() {
    // The nodes live on, so their heads and counts are put back; a stale head would send find()
    // into an emptied vector.
    for (auto& e : entries_)
        if (e.live) {
            --e.target->scheduledCount_;
            e.target->scheduledHead_ = -1;
        }
    entries_.clear();
    dead_ = 0;
}

}  // namespace engine
