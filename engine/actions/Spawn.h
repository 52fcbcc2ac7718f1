/*
 * Declares an action that owns a list of finite actions and finishes when the last of them does.
 */
#pragma once
// Runs actions side by side; it lasts as long as the longest of them.

#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Spawn : public FiniteTimeAction {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
    // The constraint leaves a call with a vector to the overload above.
    template <class... A>
        requires(sizeof...(A) >= 1 && (std::is_convertible_v<A, FiniteTimeActionPtr> && ...))
    static std::shared_ptr<Spawn> create(A&&... actions) {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(std::forward<A>(actions))...});
    }

    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    void forgetTarget() override;
    ActionPtr clone() const override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    // One entry per action, at the same index: 0 while it still has to be stepped or stopped, 1
    // afterwards.
    std::vector<char> finished_;
};

}  // namespace engine
