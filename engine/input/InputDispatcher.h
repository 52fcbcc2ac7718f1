#pragma once
// Delivers the host's touches, tilt samples and back key to the running scene.
//
// Receivers register themselves while they are in the running scene: layers
// and touch widgets (menus, sliders) join when they enter it and leave when
// they exit, so an event never walks the scene.
//
// Touches are targeted: a new touch is offered, one receiver at a time, to the
// visible widgets (topmost first), then to the visible touch-enabled layers by
// priority (lower first) and, among equal priorities, topmost first. The first
// receiver that claims it ends the offer when it swallows (widgets always do);
// every claimant gets that touch's moves, end or cancellation. A visible,
// touch-enabled modal layer (a panel or dialog) hides every receiver drawn
// under it: only it and what is drawn above it are offered touches.
// Receivers are gathered before any handler runs and kept alive during their
// call, so a handler may remove nodes, itself included, or replace the scene.
// Nothing here looks at the director's pause state: input keeps flowing while
// the game is paused. The steady state allocates nothing.
//
// Tilt samples go to every layer of the running scene with the accelerometer
// enabled, topmost first. The back key goes only to the topmost layer with the
// back key enabled, so one press is one action even if several layers listen.

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/InputEvents.h"
#include "engine/core/Node.h"

namespace engine {

class Layer;
class TouchWidget;

class InputDispatcher {
public:
    static InputDispatcher& shared();

    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void acceleration(const Acceleration& sample);
    void backKey();

    // Cancels every touch in progress (delivering the cancellations).
    void cancelAllTouches();
    // Forgets every touch in progress without telling anyone (tests, shutdown).
    void reset();
    bool isTouchActive(int id) const { return findTouch(id) != nullptr; }

    // Called by layers and widgets as they enter and exit the running scene.
    void addReceiver(Node& node, Layer* layer, TouchWidget* widget);
    void removeReceiver(Node& node);
    std::size_t receiverCount() const { return receivers_.size(); }
    // The widgets a new touch would be offered, topmost first (what a keyboard
    // focus may move between: nothing hidden, nothing under a modal layer).
    std::vector<NodePtr> offeredWidgets();

    static constexpr int kMaxTouches = 10;
    static constexpr int kMaxClaimants = 8;

private:
    struct Receiver {
        Node* node;
        Layer* layer;
        TouchWidget* widget;
    };
    struct ActiveTouch {
        bool used = false;
        Touch touch;
        int claimantCount = 0;
        std::array<std::weak_ptr<Node>, kMaxClaimants> claimants;
    };
    enum class Phase { Moved, Ended, Cancelled };

    ActiveTouch* findTouch(int id);
    const ActiveTouch* findTouch(int id) const;
    void finishOrMove(int id, Vec2 location, Phase phase);
    static void deliver(const Receiver& receiver, const Touch& touch, Phase phase);
    // Receivers of a new touch in the order they are offered it, kept alive.
    void gatherTouchReceivers(std::vector<Receiver>& out, std::vector<NodePtr>& keep);

    // The buffers of one event's delivery, one pair per nesting level (a
    // handler may deliver another event); emptied when the delivery ends.
    struct Scratch {
        explicit Scratch(InputDispatcher& d);
        ~Scratch();
        std::vector<Receiver>& receivers() { return owner.scratch_[level]; }
        std::vector<NodePtr>& keep() { return owner.keepAlive_[level]; }
        InputDispatcher& owner;
        std::size_t level;
    };

    std::vector<Receiver> receivers_;
    std::array<ActiveTouch, kMaxTouches> touches_;
    // One buffer per nesting level; a deque, so outer levels' buffers stay put.
    std::deque<std::vector<Receiver>> scratch_;
    std::deque<std::vector<NodePtr>> keepAlive_;
    int depth_ = 0;
};

}  // namespace engine
