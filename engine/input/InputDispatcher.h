#pragma once
// Delivers the host's touches, tilt samples and back key to the running scene.
//
// Touches are targeted: a new touch is offered, one receiver at a time, to the
// visible widgets (menus, sliders: topmost first), then to the visible
// touch-enabled layers by priority (lower first) and, among equal priorities,
// topmost first. The first receiver that claims it ends the offer when it
// swallows (widgets always do); every claimant gets that touch's moves, end or
// cancellation. Receivers are gathered before any handler runs and are kept
// alive during their call, so a handler may remove nodes, itself included, or
// replace the scene. Nothing here looks at the director's pause state: input
// keeps flowing while the game is paused.
//
// Tilt samples go to every layer of the running scene with the accelerometer
// enabled. The back key goes only to the topmost layer with the back key
// enabled, so one press is one action even if several layers listen.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/InputEvents.h"
#include "engine/core/Node.h"

namespace engine {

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
    bool isTouchActive(int id) const { return touches_.count(id) != 0; }

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<std::weak_ptr<Node>> claimants;
    };
    enum class Phase { Moved, Ended, Cancelled };

    void finishOrMove(int id, Vec2 location, Phase phase);
    static void deliver(Node& receiver, const Touch& touch, Phase phase);

    std::map<int, ActiveTouch> touches_;
};

}  // namespace engine
