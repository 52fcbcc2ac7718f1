#pragma once
// Calls a function once, in the frame the action starts (zero duration).
// The function may remove the node or stop its actions.

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public FiniteTimeAction {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    // The function receives the node the action runs on.
    static std::shared_ptr<CallFunc> create(std::function<void(Node*)> fn);
    static std::shared_ptr<CallFunc> createWithNode(std::function<void(Node*)> fn) { return create(std::move(fn)); }

    CallFunc(std::function<void()> fn, std::function<void(Node*)> fnNode)
        : FiniteTimeAction(0.f), fn_(std::move(fn)), fnNode_(std::move(fnNode)) {}
    void update(float t) override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }

private:
    std::function<void()> fn_;
    std::function<void(Node*)> fnNode_;
};

}  // namespace engine
