#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <typeindex>

#include "engine/actions/Action.h"
#include "engine/core/Check.h"
#include "engine/core/Grid.h"
#include "engine/core/Screen.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// Drawing into an off-screen group cannot nest: inner grids draw plainly.
int gGroupDepth = 0;
}  // namespace

NodePtr Node::create() { return std::make_shared<Node>(); }

Node::Node() { ++liveCount_; }

Node::~Node() {
    --liveCount_;
    childWatcher_.reset();
    // Engine lists refer to nodes by address; forget them before the address dies.
    if (scheduledCount_ > 0) Director::shared().scheduler().unscheduleAll(this);
    if (actionCount_ > 0) Director::shared().actionManager().dropTarget(this);
    for (ChildSlot& c : children_)
        if (c.node) c.node->parent_ = nullptr;
}

const char* Node::className() const {
    // Demangled once per type; map nodes never move, so the text stays valid.
    static std::map<std::type_index, std::string> names;
    const std::type_info& type = typeid(*this);
    auto it = names.find(type);
    if (it == names.end()) {
        int status = 0;
        char* full = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && full ? full : type.name();
        std::free(full);
        if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
        it = names.emplace(type, std::move(name)).first;
    }
    return it->second.c_str();
}

// ---- hierarchy ----------------------------------------------------------------

void Node::addChild(NodePtr child) {
    if (!child) return;
    int z = child->z_;
    int tag = child->tag_;
    insertChild(std::move(child), z, tag);
}

void Node::addChild(NodePtr child, int z) {
    if (!child) return;
    int tag = child->tag_;
    insertChild(std::move(child), z, tag);
}

void Node::addChild(NodePtr child, int z, int tag) { insertChild(std::move(child), z, tag); }

void Node::insertChild(NodePtr child, int z, int tag) {
    if (!child) return;
    ENGINE_CHECK(child.get() != this, "a node cannot be its own child");
    ENGINE_CHECK(!child->hasParent(), "the node already has a parent; remove it first");
    if (child.get() == this || child->hasParent()) return;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    Node* raw = child.get();
    if (walkDepth_ > 0) {
        // Appended so the running walk (which stops at its starting size) skips it.
        const bool inOrder = children_.empty() || children_.back().z <= z;  // the newest arrival
        children_.push_back({std::move(child), tag, z, raw->arrival_});
        if (!inOrder) unsortedFrom_ = std::min(unsortedFrom_, children_.size() - 1);
    } else {
        placeChild(std::move(child));
    }
    raw->noteChange();
    if (running_) raw->enterTree();
}

// Into its place by its key, the newest of its z-order: into the nearest
// empty slot when there is one, moving only the children between it and the
// place; otherwise shifting those after it.
void Node::placeChild(NodePtr child) {
    const int z = child->z_;
    ChildSlot slot{std::move(child), 0, z, 0};
    slot.tag = slot.node->tag_;
    slot.arrival = slot.node->arrival_;
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int zz, const ChildSlot& c) { return zz < c.z; });
    if (holes_ > 0) {
        const std::ptrdiff_t at = pos - children_.begin(), n = std::ptrdiff_t(children_.size());
        for (std::ptrdiff_t d = 0; at - 1 - d >= 0 || at + d < n; ++d) {
            if (at - 1 - d >= 0 && !children_[std::size_t(at - 1 - d)].node) {
                const auto hole = pos - 1 - d;
                std::move(hole + 1, pos, hole);
                *(pos - 1) = std::move(slot);
                --holes_;
                return;
            }
            if (at + d < n && !children_[std::size_t(at + d)].node) {
                const auto hole = pos + d;
                std::move_backward(pos, hole, hole + 1);
                *pos = std::move(slot);
                --holes_;
                return;
            }
        }
    }
    children_.insert(pos, std::move(slot));
}

void Node::emptySlot(std::size_t index) {
    children_[index].node.reset();
    ++holes_;
}

void Node::compactChildrenIfSparse() {
    if (holes_ * 2 <= children_.size()) return;
    children_.erase(std::remove_if(children_.begin(), children_.end(), [](const ChildSlot& c) { return !c.node; }),
                    children_.end());
    holes_ = 0;
}

void Node::setChildWatcher(std::unique_ptr<ChildWatcher> watcher) { childWatcher_ = std::move(watcher); }

void Node::setTag(int tag) {
    tag_ = tag;
    if (!parent_) return;
    std::size_t i = parent_->indexOf(this);
    if (i < parent_->children_.size()) parent_->children_[i].tag = tag;
    noteChange();
}

NodePtr Node::getChildByTag(int tag) const {
    const ChildSlot* best = nullptr;
    for (const ChildSlot& slot : children_) {
        if (!slot.node || slot.tag != tag) continue;
        if (!best || slot.z < best->z || (slot.z == best->z && slot.arrival < best->arrival)) best = &slot;
    }
    return best ? best->node : nullptr;
}

std::vector<NodePtr> Node::children() const {
    std::vector<NodePtr> out;
    out.reserve(children_.size());
    for (const ChildSlot& slot : children_)
        if (slot.node) out.push_back(slot.node);
    if (!childrenInOrder())
        std::sort(out.begin(), out.end(), [](const NodePtr& a, const NodePtr& b) {
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
        });
    return out;
}

std::size_t Node::childrenCount() const { return children_.size() - holes_; }

std::size_t Node::indexOf(const Node* child) const {
    if (childrenInOrder() && child && child->parent_ == this) {
        // In order: found by its (z-order, arrival) key.
        auto it = std::lower_bound(children_.begin(), children_.end(), child, [](const ChildSlot& c, const Node* n) {
            return c.z != n->z_ ? c.z < n->z_ : c.arrival < n->arrival_;
        });
        if (it != children_.end() && it->node.get() == child) return std::size_t(it - children_.begin());
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].node.get() == child) return i;
    return children_.size();
}

void Node::detachChild(std::size_t index, bool cleanup) {
    NodePtr child = children_[index].node;  // alive until this returns
    if (child->running_) child->exitTree();
    if (cleanup) child->cleanup();
    // exitTree may have changed the list; find the slot again.
    index = indexOf(child.get());
    if (index == children_.size()) return;
    child->parent_ = nullptr;
    if (childWatcher_) childWatcher_->childChanged(*child);
    if (walkDepth_ > 0) {
        // The walk may still be inside this child's call: it dies after the walk.
        removedDuringWalk_.push_back(std::move(children_[index].node));
        ++holes_;
    } else {
        emptySlot(index);
        compactChildrenIfSparse();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    std::size_t i = indexOf(child);
    ENGINE_CHECK(i < children_.size(), "removing a node that is not a child of this node");
    if (i < children_.size()) detachChild(i, cleanup);
}

void Node::removeChild(const NodePtr& child, bool cleanup) { removeChild(child.get(), cleanup); }

void Node::removeChildByTag(int tag, bool cleanup) {
    if (NodePtr c = getChildByTag(tag)) removeChild(c.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    NodePtr self = weak_from_this().lock();  // the parent may hold the last reference
    if (!parent_) return;
    NodePtr keepParent = parent_->weak_from_this().lock();
    parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    NodePtr self = weak_from_this().lock();
    WalkGuard guard(*this);  // slots are emptied, not erased, while we go
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].node) detachChild(i, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    std::size_t i = indexOf(child);
    ENGINE_CHECK(i < children_.size(), "reordering a node that is not a child of this node");
    if (i == children_.size()) return;
    Node* c = children_[i].node.get();
    c->z_ = z;
    c->arrival_ = nextArrival();
    if (walkDepth_ > 0) {
        // Keeps its slot, so the walk goes on as it was; sorted after it.
        children_[i].z = z;
        children_[i].arrival = c->arrival_;
        unsortedFrom_ = std::min(unsortedFrom_, i);
    } else {
        NodePtr moving = std::move(children_[i].node);
        children_.erase(children_.begin() + std::ptrdiff_t(i));
        placeChild(std::move(moving));
    }
    c->noteChange();
}

void Node::beginWalk() { ++walkDepth_; }

void Node::endWalk() {
    if (--walkDepth_ > 0) return;
    if (!childrenInOrder()) {
        sortChildren(unsortedFrom_);
        unsortedFrom_ = kSorted;
    }
    compactChildrenIfSparse();
    if (removedDuringWalk_.empty()) return;
    // Destructors may touch this node again; release outside the member, keep its capacity.
    std::vector<NodePtr> released = std::move(removedDuringWalk_);
    removedDuringWalk_ = {};
    released.clear();
    if (removedDuringWalk_.empty()) removedDuringWalk_ = std::move(released);
}

void Node::sortChildren(std::size_t from) {
    // Keys are unique (arrival), so any sort gives the same order. After a
    // walk the list is mostly sorted (removals keep the order; additions and
    // reorderings sit at their old places or the end): the few out of place
    // are moved into the sorted run one by one, without allocating.
    auto before = [](const ChildSlot& a, const ChildSlot& b) {
        return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
    };
    constexpr std::ptrdiff_t kFewMoves = 32;
    std::ptrdiff_t moves = 0;
    const auto start = children_.begin() + std::ptrdiff_t(std::min(from, children_.size()));
    for (auto it = std::is_sorted_until(start == children_.begin() ? start : start - 1, children_.end(), before);
         it != children_.end(); ++it) {
        if (!before(*it, *(it - 1))) continue;
        if (++moves > kFewMoves) {
            std::sort(children_.begin(), children_.end(), before);
            return;
        }
        std::rotate(std::upper_bound(children_.begin(), it, *it, before), it, it + 1);
    }
}

// ---- look -------------------------------------------------------------------

uint8_t Node::displayedOpacity() const {
    unsigned value = opacity_;
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255u;
    return uint8_t(value);
}

bool Node::isVisibleInTree() const {
    if (!visible_) return false;
    for (const Node* p = parent_; p; p = p->parent_)
        if (!p->visible_) return false;
    return true;
}

// ---- geometry ---------------------------------------------------------------

Affine Node::transformAt(Vec2 position) const {
    // Clockwise rotation in a y-up frame: x' = x cos + y sin, y' = -x sin + y cos.
    float rad = rotation_ * 0.017453292519943295f;
    float cs = 1.f, sn = 0.f;
    if (rotation_ != 0.f) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    t.tx = position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Rect Node::boundingBox() const {
    if (rotation_ != 0.f) return transformRect(Rect({0.f, 0.f}, contentSize_), nodeToParentTransform());
    // Unrotated (every hit test of the battle): the same arithmetic as the
    // transform, without building it, so the box is bit for bit the same.
    const float w = scaleX_ * contentSize_.width;
    const float h = scaleY_ * contentSize_.height;
    const float tx = position_.x - scaleX_ * (anchor_.x * contentSize_.width);
    const float ty = position_.y - scaleY_ * (anchor_.y * contentSize_.height);
    const float x0 = std::min(tx, w + tx), x1 = std::max(tx, w + tx);
    const float y0 = std::min(ty, h + ty), y1 = std::max(ty, h + ty);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Node::worldBoundingBox() const {
    return transformRect(Rect({0.f, 0.f}, contentSize_), nodeToWorldTransform());
}

bool Node::isDrawnBefore(const Node& a, const Node& b) {
    // Paths from the root; nodes deeper than this are not worth a special case.
    constexpr int kMaxDepth = 64;
    const Node* pa[kMaxDepth];
    const Node* pb[kMaxDepth];
    int na = 0, nb = 0;
    for (const Node* n = &a; n && na < kMaxDepth; n = n->parent_) pa[na++] = n;
    for (const Node* n = &b; n && nb < kMaxDepth; n = n->parent_) pb[nb++] = n;
    if (pa[na - 1] != pb[nb - 1]) return false;  // different trees
    // Walk down from the root while the paths agree.
    int i = na - 1, j = nb - 1;
    while (i > 0 && j > 0 && pa[i - 1] == pb[j - 1]) {
        --i;
        --j;
    }
    if (pa[i] != pb[j]) return false;
    if (i == 0 && j == 0) return false;  // the same node
    // One is an ancestor of the other: children with z < 0 come before it.
    if (i == 0) return pb[j - 1]->z_ >= 0;
    if (j == 0) return pa[i - 1]->z_ < 0;
    const Node* ca = pa[i - 1];
    const Node* cb = pb[j - 1];
    return ca->z_ != cb->z_ ? ca->z_ < cb->z_ : ca->arrival_ < cb->arrival_;
}

// ---- running scene ------------------------------------------------------------

void Node::enterTree() {
    NodePtr self = weak_from_this().lock();
    running_ = true;
    joinInput();
    forEachChild([](Node& c) {
        if (!c.running_) c.enterTree();
    });
    onEnter();
}

void Node::exitTree() {
    NodePtr self = weak_from_this().lock();
    onExit();
    forEachChild([](Node& c) {
        if (c.running_) c.exitTree();
    });
    leaveInput();
    running_ = false;
}

void Node::cleanup() {
    NodePtr self = weak_from_this().lock();
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild([](Node& c) { c.cleanup(); });
}

// ---- scheduling ---------------------------------------------------------------

void Node::scheduleUpdate() { Director::shared().scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::shared().scheduler().unscheduleUpdate(this); }
void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    Director::shared().scheduler().schedule(this, std::move(callback), key);
}
void Node::unschedule(const std::string& key) { Director::shared().scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() {
    if (scheduledCount_ > 0) Director::shared().scheduler().unscheduleAll(this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduledCount_ > 0 && Director::shared().scheduler().isScheduled(this, key);
}

// ---- actions --------------------------------------------------------------------

ActionPtr Node::runAction(ActionPtr action) {
    if (!action) return action;
    Director::shared().actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    if (actionCount_ > 0) Director::shared().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(const ActionPtr& action) {
    if (action && action->target() == this) Director::shared().actionManager().removeAction(action.get());
}

void Node::stopActionByTag(int tag) {
    if (actionCount_ > 0) Director::shared().actionManager().removeActionByTag(tag, this);
}

ActionPtr Node::getActionByTag(int tag) const {
    if (actionCount_ == 0) return nullptr;
    return Director::shared().actionManager().getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const { return std::size_t(actionCount_); }

// ---- drawing --------------------------------------------------------------------

void Node::draw(Canvas&, const Affine&) {}

void Node::visitChildren(Canvas& canvas, const Affine& world) {
    bool selfDrawn = false;
    forEachChild([&](Node& c) {
        if (!selfDrawn && c.z_ >= 0) {
            draw(canvas, world);
            selfDrawn = true;
        }
        c.visit(canvas, world);
    });
    if (!selfDrawn) draw(canvas, world);
}

void Node::visit(Canvas& canvas, const Affine& parentWorld) {
    if (!visible_) return;
    NodePtr self = weak_from_this().lock();
    Affine world = transformAt(drawnPosition()).then(parentWorld);
    if (!grid_ || gGroupDepth > 0) {
        visitChildren(canvas, world);
        return;
    }
    // The subtree becomes one picture, drawn through the displaced mesh.
    ++gGroupDepth;
    canvas.beginGroup();
    visitChildren(canvas, world);
    thread_local std::vector<Vertex> mesh;
    mesh.clear();
    grid_->buildMesh(Rect({0.f, 0.f}, contentSize_), world, kScreenSize, mesh);
    canvas.endGroup(mesh.data(), int(mesh.size()));
    --gGroupDepth;
}

}  // namespace engine
