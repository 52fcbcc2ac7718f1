#include "engine/runtime/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

Scheduler::Entry* Scheduler::find(const Node* target, bool isUpdate, const std::string& key) {
    for (auto& e : entries_)
        if (e.live && e.target == target && e.isUpdate == isUpdate && (isUpdate || e.key == key)) return &e;
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(const Node* target, bool isUpdate, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, isUpdate, key);
}

void Scheduler::add(Node* target, bool isUpdate, Callback callback, const std::string& key) {
    if (!target) return;
    if (Entry* e = find(target, isUpdate, key)) {
        if (!isUpdate) e->callback = std::move(callback);
        return;
    }
    entries_.push_back({target, isUpdate, true, isUpdate ? std::string() : key, std::move(callback)});
    ++target->scheduledCount_;
}

void Scheduler::kill(Entry& e) {
    if (!e.live) return;
    e.live = false;
    --e.target->scheduledCount_;
    dirty_ = true;
}

void Scheduler::scheduleUpdate(Node* target) { add(target, true, nullptr, {}); }

void Scheduler::unscheduleUpdate(Node* target) {
    if (Entry* e = find(target, true, {})) kill(*e);
    sweep();
}

void Scheduler::schedule(Node* target, Callback callback, const std::string& key) {
    if (callback) add(target, false, std::move(callback), key);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = find(target, false, key)) kill(*e);
    sweep();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& e : entries_)
        if (e.live && e.target == target) kill(e);
    sweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, false, key) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Node* target) const { return find(target, true, {}) != nullptr; }

std::size_t Scheduler::size() const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
}

void Scheduler::update(float dt) {
    ++passDepth_;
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

void Scheduler::sweep() {
    if (passDepth_ > 0 || !dirty_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }),
                   entries_.end());
    dirty_ = false;
}

void Scheduler::clear() {
    for (auto& e : entries_)
        if (e.live) --e.target->scheduledCount_;
    entries_.clear();
    dirty_ = false;
}

}  // namespace engine
