#pragma once
// Per-frame callbacks of nodes, run in the order they were scheduled. Only
// nodes in a running scene are called. Callbacks may unschedule or remove any
// node, themselves included: entries are marked and swept after the pass, so
// a node removed earlier in a frame is not called later in it; entries added
// during a pass first run on the next frame.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // Calls target->update(dt) every frame.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // A keyed callback; an existing key keeps its place and gets the new callback.
    void schedule(Node* target, Callback callback, const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    bool isUpdateScheduled(const Node* target) const;
    std::size_t size() const;

    // One frame.
    void update(float dt);
    void clear();

private:
    struct Entry {
        Node* target;  // nodes unschedule themselves when destroyed
        bool isUpdate;
        bool live;
        std::string key;
        Callback callback;
    };
    Entry* find(const Node* target, bool isUpdate, const std::string& key);
    const Entry* find(const Node* target, bool isUpdate, const std::string& key) const;
    void add(Node* target, bool isUpdate, Callback callback, const std::string& key);
    void kill(Entry& e);
    void sweep();

    std::vector<Entry> entries_;
    int passDepth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
