#pragma once
// Every running action, stepped in the order the actions were run. Actions
// may stop themselves or others, or remove their node, while stepping:
// stopped entries are skipped and swept after the pass, or outside one once
// they outnumber the running; actions run during a pass first step on the
// next frame. Each node's entries are chained from the node, oldest first,
// and each action knows its entry, so no call searches the whole list.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Node;

class ActionManager {
public:
    void addAction(ActionPtr action, Node* target);
    void removeAction(const Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    ActionPtr getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActions(const Node* target) const;
    std::size_t size() const;

    // One frame: steps every action of a running node.
    void update(float dt);
    // Forgets everything without calling stop() (tests, director reset).
    void clear();
    // A node is being destroyed: forget its actions without touching it.
    void dropTarget(Node* target);

private:
    struct Entry {
        ActionPtr action;
        Node* target;  // valid while the entry is live: nodes drop their entries when destroyed
        int next;      // the target's next newer live entry, -1 at the end
        bool live;
    };
    int findByTag(int tag, const Node* target) const;
    void kill(int index, bool callStop);
    // After a call that may have stopped entries: sweeps when that is cheap.
    void maybeSweep();
    void sweep();

    std::vector<Entry> entries_;
    std::vector<int> moved_;  // the sweep's old index -> new index, kept for its capacity
    std::size_t dead_ = 0;
    int passDepth_ = 0;
};

}  // namespace engine
