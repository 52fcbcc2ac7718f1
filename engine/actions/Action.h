#pragma once
// Timed changes of a node. An action is bound to its node by runAction (or by
// the composite that contains it), stepped once per frame with the frame time,
// and stopped when done or removed. Its node is alive while it steps.

#include <memory>

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;

    // Binds the action to its node and resets its progress. Composites call it
    // each time a part (re)starts.
    virtual void startWithTarget(Node* target);
    virtual void step(float dt) = 0;
    bool isDone() const { return done_; }
    // Called once when the action ends, finished or removed early; actions
    // that promise to restore something (visibility, frame, grid) do it here.
    virtual void stop();
    // The node is going away: let go of it without touching it.
    virtual void forgetTarget() { target_ = nullptr; }
    // A fresh, unstarted copy.
    virtual std::shared_ptr<Action> clone() const = 0;
    // The opposite action, or null where there is none.
    virtual std::shared_ptr<Action> reverse() const { return nullptr; }

    // The node while running; null before start and after stop.
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = -1;

private:
    friend class ActionManager;
    int managerSlot_ = -1;  // its live entry in the action manager, -1 for none
};

using ActionPtr = std::shared_ptr<Action>;

// An action with a duration. Time accumulates in step(); the action finishes
// on the step that brings the elapsed time to the duration (within
// kTimeEpsilon) and then calls update(1) exactly once, so the node ends on
// the exact end value. Time beyond the duration is leftover() for sequences.
class FiniteTimeAction : public Action {
public:
    static constexpr float kTimeEpsilon = 1e-4f;

    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    float leftover() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.f; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Progress in [0, 1].
    virtual void update(float t) { (void)t; }

    std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration > 0.f ? duration : 0.f) {}
    bool reachedEnd() const { return elapsed_ >= duration_ - kTimeEpsilon; }

    float duration_;
    float elapsed_ = 0.f;
};

using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

}  // namespace engine
