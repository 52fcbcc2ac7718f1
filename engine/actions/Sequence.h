#pragma once
// Runs actions one after another. Time left over when one part finishes goes
// to the next part in the same frame, so zero-duration parts (call-backs,
// empty delays) run in the frame their turn comes.

#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public FiniteTimeAction {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
        requires(sizeof...(A) >= 1 && (std::is_convertible_v<A, FiniteTimeActionPtr> && ...))
    static std::shared_ptr<Sequence> create(A&&... actions) {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(std::forward<A>(actions))...});
    }

    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    void forgetTarget() override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    const std::vector<FiniteTimeActionPtr>& actions() const { return actions_; }

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
