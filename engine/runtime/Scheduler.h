#pragma once
// Per-frame callbacks of nodes, run in the order they were scheduled. Only
// nodes in a running scene are called. Callbacks may unschedule or remove any
// node, themselves included: entries are marked and swept after the pass, so
// a node removed earlier in a frame is not called later in it; entries added
// during a pass first run on the next frame. Each node's entries are chained
// from the node itself, so finding or dropping them costs what the node has
// scheduled, not what everyone has; dead entries are swept after a pass, or
// outside one once they outnumber the live.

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
        int next;      // the target's next older live entry, -1 at the end
        bool isUpdate;
        bool live;
        std::string key;
        Callback callback;
    };
    int find(const Node* target, bool isUpdate, const std::string& key) const;
    void add(Node* target, bool isUpdate, Callback callback, const std::string& key);
    void kill(int index);
    // After a call that may have killed entries: sweeps when that is cheap.
    void maybeSweep();
    void sweep();

    std::vector<Entry> entries_;
    std::vector<int> moved_;  // the sweep's old index -> new index, kept for its capacity
    std::size_t dead_ = 0;
    int passDepth_ = 0;
};

}  // namespace engine
