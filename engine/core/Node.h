#pragma once
// The scene-graph node: a transform, a look (colour, opacity, visibility) and
// an ordered list of owned children. Nodes always live in std::shared_ptr.
//
// Children are kept sorted by (z-order, arrival). Walks over the children
// (forEachChild, visit, enter/exit) stay valid while children are added or
// removed. Removal takes effect at once (the child leaves the scene, stops,
// and is no longer visited): its slot is emptied, so nothing behind it moves;
// the list is compacted once the empty slots outnumber the children. During a
// walk the child is kept alive until the outermost walk of this parent ends.
// An addition during a walk is appended and not visited by that walk; the
// list is re-sorted from there when the outermost walk ends. An addition
// outside a walk takes the nearest empty slot, moving only the children
// between it and its place. Walks pass each child by reference: no
// reference-count traffic and no allocation per child in the steady state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Canvas;
class Action;
class Grid;
class Node;

using NodePtr = std::shared_ptr<Node>;

// Told when a child's box (position, anchor, content size, scale, rotation)
// or tag changes, and when a child arrives or leaves (then it has no parent),
// so an index over a node's children stays current without scanning them.
class ChildWatcher {
public:
    virtual ~ChildWatcher() = default;
    virtual void childChanged(Node& child) = 0;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The node's own class without namespaces ("Sprite", "CGameLayer"), for
    // dumps and messages; no class needs to spell it out.
    const char* className() const;

    // ---- hierarchy -------------------------------------------------------
    void addChild(NodePtr child);
    void addChild(NodePtr child, int z);
    void addChild(NodePtr child, int z, int tag);
    // First child (in drawing order) with the tag, or null.
    NodePtr getChildByTag(int tag) const;
    // Live children in drawing order (z, then insertion). A copy: for plain access.
    std::vector<NodePtr> children() const;
    std::size_t childrenCount() const;
    void removeChild(const NodePtr& child, bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // Moves a child to a new z-order; it goes last among its new equals.
    void reorderChild(Node* child, int z);
    NodePtr parent() const { return parent_ ? parent_->weak_from_this().lock() : nullptr; }
    bool hasParent() const { return parent_ != nullptr; }

    // Calls f(Node&) for every child in drawing order. f may return bool:
    // false stops the walk. A child removed during the walk stays alive until
    // the walk ends; take shared_from_this() to keep one longer.
    template <class F>
    void forEachChild(F&& f);
    // The same walk over the children that carry `tag` only.
    template <class F>
    void forEachChildWithTag(int tag, F&& f);
    // The same walk over the children whose tag passes wanted(int tag); the
    // test reads the tag kept beside each child, never the child itself.
    template <class Wanted, class F>
    void forEachChildWithTagWhere(Wanted&& wanted, F&& f);
    // The same walks for readers: f(const Node&). They keep the walk's
    // bookkeeping like the others, so a removal made meanwhile by someone
    // else is still safe.
    template <class F>
    void forEachChild(F&& f) const;
    template <class F>
    void forEachChildWithTag(int tag, F&& f) const;
    template <class Wanted, class F>
    void forEachChildWithTagWhere(Wanted&& wanted, F&& f) const;

    // The watcher of this node's children (owned; null for none).
    void setChildWatcher(std::unique_ptr<ChildWatcher> watcher);
    ChildWatcher* childWatcher() const { return childWatcher_.get(); }
    // True when the children list is sorted, so a walk visits the children in
    // (z-order, arrival) order; false only between an addition or reordering
    // made during a walk and that walk's end.
    bool childrenInOrder() const { return unsortedFrom_ == kSorted; }
    // Orders siblings of equal z-order: later arrivals are drawn later.
    uint64_t arrival() const { return arrival_; }
    bool isChildOf(const Node& node) const { return parent_ == &node; }
    // A slot a parent's watcher may keep on the child (-1: none).
    int watchSlot() const { return watchSlot_; }
    void setWatchSlot(int slot) { watchSlot_ = slot; }

    // Keeps a walk's bookkeeping on a node, also for a walk of one's own:
    // children removed meanwhile stay alive until it ends.
    struct WalkGuard {
        explicit WalkGuard(Node& n) : node(n), keepAlive(n.weak_from_this().lock()) { node.beginWalk(); }
        // A walk's depth and deferred compaction are bookkeeping, not the
        // node's state, so a const walk keeps them too.
        explicit WalkGuard(const Node& n) : WalkGuard(const_cast<Node&>(n)) {}
        ~WalkGuard() { node.endWalk(); }
        Node& node;
        NodePtr keepAlive;  // a call-back may drop the last other owner
    };

    // Nodes alive in the process (leak checks in tests).
    static long liveCount() { return liveCount_; }

    // ---- properties ------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int tag);
    int zOrder() const { return z_; }
    int userData() const { return userData_; }
    void setUserData(int v) { userData_ = v; }

    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) {
        position_ = p;
        noteChange();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    // Where the node is drawn when that is not its position (a picture kept on
    // whole points); its box, hit tests and walks still use the position.
    void setDrawnPosition(Vec2 p) {
        drawnPosition_ = p;
        hasDrawnPosition_ = true;
    }
    void clearDrawnPosition() { hasDrawnPosition_ = false; }
    Vec2 drawnPosition() const { return hasDrawnPosition_ ? drawnPosition_ : position_; }
    // Fraction of the content size that sits on the position.
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        noteChange();
    }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) {
        contentSize_ = s;
        noteChange();
    }

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Same as scaleX(); meaningful when both are equal.
    float scale() const { return scaleX_; }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        noteChange();
    }
    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) {
        rotation_ = degrees;
        noteChange();
    }

    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    // When on, children are drawn with their opacity multiplied by this node's.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    // Opacity as drawn: own opacity times that of cascading ancestors.
    uint8_t displayedOpacity() const;
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;

    // ---- geometry --------------------------------------------------------
    Affine nodeToParentTransform() const { return transformAt(position_); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    // Content rectangle after this node's transform, in the parent's coordinates.
    Rect boundingBox() const;
    // The same box in world (screen) coordinates.
    Rect worldBoundingBox() const;

    // ---- life in a running scene ------------------------------------------
    // Hooks called when the node joins / leaves a running scene; the engine
    // marks the node (and its subtree) running itself, overrides need not
    // call the base. Children have entered before onEnter() runs; onExit()
    // runs before the children leave.
    virtual void onEnter() {}
    virtual void onExit() {}
    bool isRunning() const { return running_; }
    // True when `a` is drawn before (under) `b`; both in one tree.
    static bool isDrawnBefore(const Node& a, const Node& b);
    // Stops this node's actions and scheduled callbacks, and those of the subtree.
    virtual void cleanup();

    // ---- scheduling --------------------------------------------------------
    // Per-frame callbacks, run in the order they were scheduled, only while the
    // node is in a running scene and the director is not paused.
    virtual void update(float dt) { (void)dt; }
    void scheduleUpdate();
    void unscheduleUpdate();
    // A keyed per-frame callback; scheduling an existing key replaces its callback.
    void schedule(std::function<void(float)> callback, const std::string& key);
    // A keyed member function of this node. The entry dies with the node, so
    // the node is called through a plain pointer and never kept alive by it
    // (a lambda that captures the node's shared_ptr would keep it forever).
    template <class T>
    void schedule(void (T::*method)(float), const std::string& key) {
        T* self = static_cast<T*>(this);
        schedule(std::function<void(float)>([self, method](float dt) { (self->*method)(dt); }), key);
    }
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- actions -----------------------------------------------------------
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(int tag);
    std::shared_ptr<Action> getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // ---- drawing -------------------------------------------------------------
    // Draws this node alone; `world` maps its local coordinates to the screen.
    virtual void draw(Canvas& canvas, const Affine& world);
    // Draws the subtree: children with z < 0, this node, then the other children.
    virtual void visit(Canvas& canvas, const Affine& parentWorld);
    // A mesh the subtree is drawn through (the shake effect); null for none.
    void setGrid(std::shared_ptr<Grid> grid) { grid_ = std::move(grid); }
    const std::shared_ptr<Grid>& grid() const { return grid_; }

protected:
    // Engine bookkeeping kept on the node so lookups stay cheap.
    friend class Scheduler;
    friend class ActionManager;
    friend class Director;

    void enterTree();
    void exitTree();
    // Engine classes that receive input join and leave the input dispatcher
    // here, whatever game subclasses do in onEnter / onExit.
    virtual void joinInput() {}
    virtual void leaveInput() {}
    void visitChildren(Canvas& canvas, const Affine& world);

private:
    void insertChild(NodePtr child, int z, int tag);
    void detachChild(std::size_t index, bool cleanup);
    std::size_t indexOf(const Node* child) const;
    void beginWalk();
    void endWalk();
    // Restores the order of the slots from `from` on; those before are in order.
    void sortChildren(std::size_t from);
    void placeChild(NodePtr child);
    void emptySlot(std::size_t index);
    void compactChildrenIfSparse();  // once empty slots outnumber the children
    template <class F, class N>
    static bool call(F& f, N& child);

    void noteChange() {
        if (parent_ && parent_->childWatcher_) parent_->childWatcher_->childChanged(*this);
    }

    // Cleared by the parent when it lets go of the child or is destroyed, so it
    // never dangles; a plain pointer so that children added during a
    // constructor (before shared ownership exists) still know their parent.
    Node* parent_ = nullptr;
    // The tag and the order's key ride along with each child so a tagged walk
    // never touches the children it skips and searches and sorts never touch
    // any. An empty slot keeps the key of the child that left it, so the list
    // stays sorted through it.
    struct ChildSlot {
        NodePtr node;
        int tag;
        int z;
        uint64_t arrival;
    };
    static constexpr std::size_t kSorted = std::size_t(-1);
    Affine transformAt(Vec2 position) const;

    std::vector<ChildSlot> children_;
    std::vector<NodePtr> removedDuringWalk_;  // released when the outermost walk ends
    int walkDepth_ = 0;
    std::size_t holes_ = 0;              // empty slots
    std::size_t unsortedFrom_ = kSorted;  // the first slot that may be out of order after a walk
    uint64_t arrival_ = 0;

    int tag_ = -1;
    int z_ = 0;
    int userData_ = 0;
    Vec2 position_;
    Vec2 drawnPosition_;
    bool hasDrawnPosition_ = false;
    Vec2 anchor_{0.f, 0.f};
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    Color3B color_;
    uint8_t opacity_ = 255;
    std::shared_ptr<Grid> grid_;

    std::unique_ptr<ChildWatcher> childWatcher_;
    int watchSlot_ = -1;

    int scheduledCount_ = 0;  // entries in the scheduler
    int scheduledHead_ = -1;  // the newest of them, which chains the others
    int actionCount_ = 0;     // live entries in the action manager
    int actionHead_ = -1;     // the oldest of them, which chains the others

    static inline long liveCount_ = 0;
};

template <class F, class N>
bool Node::call(F& f, N& child) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&, N&>, bool>) {
        return f(child);
    } else {
        f(child);
        return true;
    }
}

template <class F>
void Node::forEachChild(F&& f) {
    WalkGuard guard(*this);
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Node* c = children_[i].node.get();
        if (c && !call(f, *c)) break;
    }
}

template <class Wanted, class F>
void Node::forEachChildWithTagWhere(Wanted&& wanted, F&& f) {
    WalkGuard guard(*this);
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!wanted(children_[i].tag)) continue;
        Node* c = children_[i].node.get();
        if (c && !call(f, *c)) break;
    }
}

template <class F>
void Node::forEachChildWithTag(int tag, F&& f) {
    WalkGuard guard(*this);
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (children_[i].tag != tag) continue;
        Node* c = children_[i].node.get();
        if (c && !call(f, *c)) break;
    }
}

template <class F>
void Node::forEachChild(F&& f) const {
    WalkGuard guard(*this);
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Node* c = children_[i].node.get();
        if (c && !call(f, *c)) break;
    }
}

template <class Wanted, class F>
void Node::forEachChildWithTagWhere(Wanted&& wanted, F&& f) const {
    WalkGuard guard(*this);
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!wanted(children_[i].tag)) continue;
        const Node* c = children_[i].node.get();
        if (c && !call(f, *c)) break;
    }
}

template <class F>
void Node::forEachChildWithTag(int tag, F&& f) const {
    forEachChildWithTagWhere([tag](int t) { return t == tag; }, std::forward<F>(f));
}

}  // namespace engine
