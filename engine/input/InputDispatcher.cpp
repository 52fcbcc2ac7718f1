#include "engine/input/InputDispatcher.h"

#include <algorithm>

#include "engine/core/Layer.h"
#include "engine/input/TouchWidget.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

// Nodes of the subtree in the order they are drawn (children with z < 0, the
// node, then the other children). With onlyVisible, hidden subtrees are left out.
void collectInDrawOrder(const NodePtr& node, bool onlyVisible, std::vector<NodePtr>& out) {
    if (onlyVisible && !node->isVisible()) return;
    const std::vector<NodePtr> kids = node->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) collectInDrawOrder(kids[i], onlyVisible, out);
    out.push_back(node);
    for (; i < kids.size(); ++i) collectInDrawOrder(kids[i], onlyVisible, out);
}

std::vector<NodePtr> sceneInDrawOrder(bool onlyVisible) {
    std::vector<NodePtr> nodes;
    if (NodePtr scene = Director::shared().runningScene()) collectInDrawOrder(scene, onlyVisible, nodes);
    return nodes;
}

bool inRunningScene(const Node& node) {
    NodePtr scene = Director::shared().runningScene();
    if (!scene) return false;
    const Node* n = &node;
    NodePtr hold;
    while (true) {
        if (n == scene.get()) return true;
        hold = n->parent();
        if (!hold) return false;
        n = hold.get();
    }
}

struct Candidate {
    NodePtr node;
    TouchWidget* widget = nullptr;
    Layer* layer = nullptr;
    std::size_t drawIndex = 0;
};

// Receivers of a new touch, in the order they are offered it.
std::vector<Candidate> touchCandidates() {
    const std::vector<NodePtr> nodes = sceneInDrawOrder(true);
    std::vector<Candidate> out;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node* n = nodes[i].get();
        if (auto* w = dynamic_cast<TouchWidget*>(n)) {
            out.push_back({nodes[i], w, nullptr, i});
        } else if (auto* l = dynamic_cast<Layer*>(n); l && l->isTouchEnabled()) {
            out.push_back({nodes[i], nullptr, l, i});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if ((a.widget != nullptr) != (b.widget != nullptr)) return a.widget != nullptr;
        if (a.layer && b.layer && a.layer->touchPriority() != b.layer->touchPriority())
            return a.layer->touchPriority() < b.layer->touchPriority();
        return a.drawIndex > b.drawIndex;  // drawn later = on top = asked first
    });
    return out;
}

}  // namespace

InputDispatcher& InputDispatcher::shared() {
    static InputDispatcher instance;
    return instance;
}

void InputDispatcher::touchBegan(int id, Vec2 location) {
    // A second "down" for an id still in progress: the host lost the "up".
    if (touches_.count(id)) touchCancelled(id, location);

    std::vector<Candidate> candidates = touchCandidates();
    ActiveTouch active;
    active.touch = {id, location, location, location};
    const Touch touch = active.touch;
    touches_[id] = active;

    for (const Candidate& c : candidates) {
        // An earlier handler may have removed this receiver or hidden it.
        if (!inRunningScene(*c.node) || !c.node->isVisibleInTree()) continue;
        bool claimed = false;
        bool swallow = true;
        if (c.widget) {
            claimed = c.widget->widgetTouchBegan(touch);
        } else {
            if (!c.layer->isTouchEnabled()) continue;
            claimed = c.layer->onTouchBegan(touch);
            swallow = c.layer->swallowsTouches();
        }
        if (claimed) {
            auto it = touches_.find(id);
            // A handler may have ended or restarted this touch by re-entering.
            if (it == touches_.end()) return;
            it->second.claimants.push_back(c.node);
            if (swallow) break;
        }
    }
    auto it = touches_.find(id);
    if (it != touches_.end() && it->second.claimants.empty()) touches_.erase(it);
}

void InputDispatcher::touchMoved(int id, Vec2 location) { finishOrMove(id, location, Phase::Moved); }
void InputDispatcher::touchEnded(int id, Vec2 location) { finishOrMove(id, location, Phase::Ended); }
void InputDispatcher::touchCancelled(int id, Vec2 location) { finishOrMove(id, location, Phase::Cancelled); }

void InputDispatcher::finishOrMove(int id, Vec2 location, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // nobody claimed it
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = location;
    const Touch touch = it->second.touch;
    std::vector<NodePtr> receivers;
    for (const auto& weak : it->second.claimants)
        if (NodePtr n = weak.lock()) receivers.push_back(std::move(n));
    // Forget an ending touch before the handlers run, so one that starts a new
    // touch with the same id (or re-enters) sees a clean state.
    if (phase != Phase::Moved) touches_.erase(it);

    for (const NodePtr& n : receivers) {
        // A claimant that left the running scene (removed, scene replaced) hears no more.
        if (!inRunningScene(*n)) continue;
        deliver(*n, touch, phase);
    }
}

void InputDispatcher::deliver(Node& receiver, const Touch& touch, Phase phase) {
    if (auto* w = dynamic_cast<TouchWidget*>(&receiver)) {
        switch (phase) {
            case Phase::Moved: w->widgetTouchMoved(touch); break;
            case Phase::Ended: w->widgetTouchEnded(touch); break;
            case Phase::Cancelled: w->widgetTouchCancelled(touch); break;
        }
    } else if (auto* l = dynamic_cast<Layer*>(&receiver)) {
        switch (phase) {
            case Phase::Moved: l->onTouchMoved(touch); break;
            case Phase::Ended: l->onTouchEnded(touch); break;
            case Phase::Cancelled: l->onTouchCancelled(touch); break;
        }
    }
}

void InputDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> ids;
    for (const auto& [id, t] : touches_) ids.emplace_back(id, t.touch.location);
    for (const auto& [id, where] : ids) touchCancelled(id, where);
}

void InputDispatcher::reset() { touches_.clear(); }

void InputDispatcher::acceleration(const Acceleration& sample) {
    const std::vector<NodePtr> nodes = sceneInDrawOrder(false);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto* l = dynamic_cast<Layer*>(it->get());
        if (!l || !l->isAccelerometerEnabled()) continue;
        if (!inRunningScene(*l)) continue;  // removed by an earlier receiver
        l->onAcceleration(sample);
    }
}

void InputDispatcher::backKey() {
    const std::vector<NodePtr> nodes = sceneInDrawOrder(false);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto* l = dynamic_cast<Layer*>(it->get());
        if (l && l->isBackKeyEnabled()) {
            l->onBackKey();
            return;
        }
    }
}

}  // namespace engine
