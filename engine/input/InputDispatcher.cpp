/*
 * Routes host input to registered nodes through one flat, unordered list. A new touch takes a slot
 * in touches_, is offered along a sorted copy of that list, and keeps its slot only if someone
 * claims it; later phases go straight to the claimants stored there. Handlers may re-enter or
 * change the list at any point, so each delivery works on its own copies, holds its receivers
 * alive in a Scratch level and looks shared state up again after a handler returns.
 */
#include "engine/input/InputDispatcher.h"

#include <algorithm>

#include "engine/core/Layer.h"
#include "engine/input/TouchWidget.h"

namespace engine {

namespace {

// Scratch buffers grow to the largest scene once and are reused after that.
constexpr std::size_t kInitialReceivers = 64;


// Also asked again just before each offer, since an earlier handler can change the answer.
bool isOffered(const Node& node) { return node.isRunning() && node.isVisibleInTree(); }

}  // namespace

InputDispatcher& InputDispatcher::shared() {
    static InputDispatcher instance;
    return instance;
}

// ---- registry ----------------------------------------------------------------------

void InputDispatcher::addReceiver(Node& node, Layer* layer, TouchWidget* widget) {
    if (receivers_.capacity() == 0) receivers_.reserve(kInitialReceivers);
    // Entering twice keeps the first entry, so a node is never offered the same touch twice.
    for (const Receiver& r : receivers_)
        if (r.node == &node) return;
    receivers_.push_back({&node, layer, widget});
}

void InputDispatcher::removeReceiver(Node& node) {
    // The last entry fills the gap, which makes removal cheap but changes the order. Nothing may
    // rely on the order of receivers_, nor hold a pointer into it across a handler call.
    auto it = std::find_if(receivers_.begin(), receivers_.end(), [&](const Receiver& r) { return r.node == &node; });
    if (it == receivers_.end()) return;
    *it = receivers_.back();
    receivers_.pop_back();
}

// The level is the depth before this event: 0 for an event from the host, 1 for one delivered from
// inside its handler. Buffers are created the first time a level is reached and then kept.
InputDispatcher::Scratch::Scratch(InputDispatcher& d) : owner(d), level(std::size_t(d.depth_++)) {
    if (d.scratch_.size() <= level) {
        d.scratch_.resize(level + 1);
        d.keepAlive_.resize(level + 1);
        d.scratch_[level].reserve(kInitialReceivers);
        d.keepAlive_[level].reserve(kInitialReceivers);
    }
}

InputDispatcher::Scratch::~Scratch() {
    // Receivers kept alive for this event may go now (their last owner may be us).
    owner.scratch_[level].clear();
    // Dropping the last owner of a node runs its destructor, which may call back into the
    // dispatcher. The list is therefore moved out before it is cleared, and depth_ falls only
    // afterwards, so a nested event takes the next level. The emptied vector then goes back to
    // keep its capacity.
    std::vector<NodePtr> release = std::move(owner.keepAlive_[level]);
    owner.keepAlive_[level] = {};
    release.clear();
    if (owner.keepAlive_[level].empty()) owner.keepAlive_[level] = std::move(release);
    --owner.depth_;
}

void InputDispatcher::gatherTouchReceivers(std::vector<Receiver>& out, std::vector<NodePtr>& keep) {
    // The topmost visible modal layer hides everything drawn under it.
    const Node* modal = nullptr;
    for (const Receiver& r : receivers_) {
        if (!r.layer || !r.layer->isModal() || !r.layer->isTouchEnabled() || !isOffered(*r.node)) continue;
        // Keeps whichever modal layer is drawn later, so the topmost one remains after the loop.
        if (!modal || Node::isDrawnBefore(*modal, *r.node)) modal = r.node;
    }
    for (const Receiver& r : receivers_) {
        if (r.layer && !r.layer->isTouchEnabled()) continue;
        if (!isOffered(*r.node)) continue;
        // With the modal layer third in drawing order, a button drawn second is dropped and one
        // drawn fourth stays; the modal layer itself stays too.
        if (modal && r.node != modal && Node::isDrawnBefore(*r.node, *modal)) continue;
        out.push_back(r);
    }
    // Widgets come first whatever the priorities of the layers. A widget, a layer of priority 0
    // and a layer of priority -1 are asked as widget, -1, 0.
    std::sort(out.begin(), out.end(), [](const Receiver& a, const Receiver& b) {
        if ((a.widget != nullptr) != (b.widget != nullptr)) return a.widget != nullptr;
        if (a.layer && b.layer && a.layer->touchPriority() != b.layer->touchPriority())
            return a.layer->touchPriority() < b.layer->touchPriority();
        return Node::isDrawnBefore(*b.node, *a.node);  // drawn later = on top = asked first
    });
    // Filled after the sort so that keep[i] owns the node of out[i]; offeredWidgets() relies on
    // the matching indices.
    for (const Receiver& r : out) keep.push_back(r.node->shared_from_this());
}

std::vector<NodePtr> InputDispatcher::offeredWidgets() {
    std::vector<Receiver> receivers;
    std::vector<NodePtr> keep;
    gatherTouchReceivers(receivers, keep);
    std::vector<NodePtr> out;
    for (std::size_t i = 0; i < receivers.size(); ++i)
        if (receivers[i].widget) out.push_back(keep[i]);
    return out;
}

// ---- touches ---------------------------------------------------------------------

InputDispatcher::ActiveTouch* InputDispatcher::findTouch(int id) {
    // A freed slot still holds its old id, so the used flag has to be checked as well.
    for (ActiveTouch& t : touches_)
        if (t.used && t.touch.id == id) return &t;
    return nullptr;
}

const InputDispatcher::ActiveTouch* InputDispatcher::findTouch(int id) const {
    for (const ActiveTouch& t : touches_)
        if (t.used && t.touch.id == id) return &t;
    return nullptr;
}

void InputDispatcher::touchBegan(int id, Vec2 location) {
    // A second "down" for an id still in progress: the host lost the "up".
    if (findTouch(id)) touchCancelled(id, location);

    ActiveTouch* slot = nullptr;
    for (ActiveTouch& t : touches_)
        if (!t.used) {
            slot = &t;
            break;
        }
    if (!slot) return;  // more fingers than any screen needs: ignored
    // The slot is taken before the offer, so a handler that re-enters already finds this touch in
    // progress.
    slot->used = true;
    slot->touch = {id, location, location, location};
    slot->claimantCount = 0;
    // Handlers get a copy, because re-entering may clear or reuse the slot.
    const Touch touch = slot->touch;

    Scratch buffers(*this);
    std::vector<Receiver>& candidates = buffers.receivers();
    gatherTouchReceivers(candidates, buffers.keep());

    for (const Receiver& c : candidates) {
        // An earlier handler may have removed this receiver or hidden it.
        if (!isOffered(*c.node)) continue;
        bool claimed = false;
        // Stays true for widgets, whose claim ends the offer; only a layer can let the touch pass
        // on to others.
        bool swallow = true;
        if (c.widget) {
            claimed = c.widget->widgetTouchBegan(touch);
        } else {
            if (!c.layer->isTouchEnabled()) continue;
            claimed = c.layer->onTouchBegan(touch);
            swallow = c.layer->swallowsTouches();
        }
        if (!claimed) continue;
        // A handler may have ended or restarted this touch by re-entering.
        ActiveTouch* active = findTouch(id);
        if (!active) return;
        // Claimants are held weakly: a claim does not keep a node alive between events.
        if (active->claimantCount < kMaxClaimants)
            active->claimants[std::size_t(active->claimantCount++)] = c.node->weak_from_this();
        if (swallow) break;
    }
    // An unclaimed touch gives its slot back, and its later moves and end then find nothing to do.
    ActiveTouch* active = findTouch(id);
    if (active && active->claimantCount == 0) active->used = false;
}

void InputDispatcher::touchMoved(int id, Vec2 location) { finishOrMove(id, location, Phase::Moved); }
void InputDispatcher::touchEnded(int id, Vec2 location) { finishOrMove(id, location, Phase::Ended); }
void InputDispatcher::touchCancelled(int id, Vec2 location) { finishOrMove(id, location, Phase::Cancelled); }

void InputDispatcher::finishOrMove(int id, Vec2 location, Phase phase) {
    ActiveTouch* active = findTouch(id);
    if (!active) return;  // nobody claimed it
    // The order matters: the old location must be saved before it is overwritten. A move from x
    // 100 to x 110 reports 100 as the previous x.
    active->touch.previousLocation = active->touch.location;
    active->touch.location = location;
    const Touch touch = active->touch;

    Scratch buffers(*this);
    std::vector<Receiver>& receivers = buffers.receivers();
    std::vector<NodePtr>* keep = &buffers.keep();
    // Turns the weak claims into owned receivers. A claimant that was destroyed or is no longer
    // registered is skipped.
    for (int i = 0; i < active->claimantCount; ++i) {
        NodePtr n = active->claimants[std::size_t(i)].lock();
        if (!n) continue;
        for (const Receiver& r : receivers_)
            if (r.node == n.get()) {
                receivers.push_back(r);
                keep->push_back(std::move(n));
                break;
            }
    }
    // Forget an ending touch before the handlers run, so one that starts a new
    // touch with the same id (or re-enters) sees a clean state.
    if (phase != Phase::Moved) {
        active->used = false;
        for (auto& c : active->claimants) c.reset();
        active->claimantCount = 0;
    }
    // Visibility is not asked again, so a claimant hidden in mid-touch still hears how the touch
    // ends.
    for (const Receiver& r : receivers) {
        // A claimant that left the running scene (removed, scene replaced) hears no more.
        if (!r.node->isRunning()) continue;
        deliver(r, touch, phase);
    }
}

// A receiver with a widget is served through it alone, the same choice touchBegan() makes.
void InputDispatcher::deliver(const Receiver& receiver, const Touch& touch, Phase phase) {
    if (TouchWidget* w = receiver.widget) {
        switch (phase) {
            case Phase::Moved: w->widgetTouchMoved(touch); break;
            case Phase::Ended: w->widgetTouchEnded(touch); break;
            case Phase::Cancelled: w->widgetTouchCancelled(touch); break;
        }
    } else if (Layer* l = receiver.layer) {
        switch (phase) {
            case Phase::Moved: l->onTouchMoved(touch); break;
            case Phase::Ended: l->onTouchEnded(touch); break;
            case Phase::Cancelled: l->onTouchCancelled(touch); break;
        }
    }
}

void InputDispatcher::cancelAllTouches() {
    // The ids are copied first because each cancellation frees a slot and its handlers may start
    // new touches, which are left alone here.
    std::array<std::pair<int, Vec2>, kMaxTouches> ids{};
    int n = 0;
    for (const ActiveTouch& t : touches_)
        if (t.used) ids[std::size_t(n++)] = {t.touch.id, t.touch.location};
    for (int i = 0; i < n; ++i) touchCancelled(ids[std::size_t(i)].first, ids[std::size_t(i)].second);
}

void InputDispatcher::reset() {
    for (ActiveTouch& t : touches_) t = ActiveTouch{};
}

// ---- tilt and back key -------------------------------------------------------------

void InputDispatcher::acceleration(const Acceleration& sample) {
    Scratch buffers(*this);
    std::vector<Receiver>& listeners = buffers.receivers();
    std::vector<NodePtr>* keep = &buffers.keep();
    // Only running counts here, not visibility, so a hidden layer still gets samples.
    for (const Receiver& r : receivers_)
        if (r.layer && r.layer->isAccelerometerEnabled() && r.node->isRunning()) listeners.push_back(r);
    std::sort(listeners.begin(), listeners.end(),
              [](const Receiver& a, const Receiver& b) { return Node::isDrawnBefore(*b.node, *a.node); });
    for (const Receiver& r : listeners) keep->push_back(r.node->shared_from_this());
    for (const Receiver& r : listeners) {
        if (!r.node->isRunning()) continue;  // removed by an earlier receiver
        r.layer->onAcceleration(sample);
    }
}

void InputDispatcher::backKey() {
    const Receiver* top = nullptr;
    for (const Receiver& r : receivers_) {
        if (!r.layer || !r.layer->isBackKeyEnabled() || !r.node->isRunning()) continue;
        if (!top || Node::isDrawnBefore(*top->node, *r.node)) top = &r;
    }
    if (!top) return;
    // top points into receivers_, which the handler may rearrange, so the layer pointer is copied
    // and the node held before the call.
    NodePtr keep = top->node->shared_from_this();
    Layer* layer = top->layer;
    layer->onBackKey();
}

}  // namespace engine
