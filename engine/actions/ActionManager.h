#pragma once
// Every running action, stepped in the order the actions were run. Actions
// may stop themselves or others, or remove their node, while stepping:
// stopped entries are skipped and swept after the pass; actions run during a
// pass first step on the next frame.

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
        bool live;
    };
    void kill(Entry& e, bool callStop);
    void sweep();

    std::vector<Entry> entries_;
    int passDepth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
