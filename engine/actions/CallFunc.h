#pragma once
// Calls a function once, in the frame the action starts (zero duration).
// The function may remove the node or stop its actions.

#include <functional>
#include <type_traits>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public FiniteTimeAction {
public:
    // A function that takes nothing, or one that receives the node the action
    // runs on; a callable that accepts either (a weak call-back that ignores
    // its arguments) is called with nothing.
    template <class F>
    static std::shared_ptr<CallFunc> create(F fn) {
        if constexpr (std::is_invocable_v<F&>) return std::make_shared<CallFunc>(std::function<void()>(std::move(fn)), nullptr);
        else return std::make_shared<CallFunc>(nullptr, std::function<void(Node*)>(std::move(fn)));
    }
    static std::shared_ptr<CallFunc> createWithNode(std::function<void(Node*)> fn) {
        return std::make_shared<CallFunc>(nullptr, std::move(fn));
    }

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
