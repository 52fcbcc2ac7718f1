#pragma once
// Finding a picture in a node tree, the way a player finds it on screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

// The first node under `root` (root included, depth first, in child order)
// showing the sprite frame `frame`; with `visibleOnly`, only one that is visible.
inline engine::NodePtr findFrameUnder(const engine::NodePtr& root, const std::string& frame, bool visibleOnly = false) {
    if (!root) return nullptr;
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(root);
    if (sprite && sprite->frameName() == frame && (!visibleOnly || sprite->isVisibleInTree())) return root;
    for (const engine::NodePtr& child : root->children())
        if (auto found = findFrameUnder(child, frame, visibleOnly)) return found;
    return nullptr;
}

// Every node under `root` showing the sprite frame `frame`, depth first.
inline void findAllFramesUnder(const engine::NodePtr& root, const std::string& frame,
                               std::vector<engine::NodePtr>& out) {
    if (!root) return;
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(root);
    if (sprite && sprite->frameName() == frame) out.push_back(root);
    for (const engine::NodePtr& child : root->children()) findAllFramesUnder(child, frame, out);
}

inline std::vector<engine::NodePtr> findAllFramesUnder(const engine::NodePtr& root, const std::string& frame) {
    std::vector<engine::NodePtr> out;
    findAllFramesUnder(root, frame, out);
    return out;
}
