#pragma once
// Runs an action n times in a row, restarting it from the node's state at
// each turn; leftover time of a turn goes to the next.

#include "engine/actions/Action.h"

namespace engine {

class Repeat : public FiniteTimeAction {
public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr inner, int times);
    Repeat(FiniteTimeActionPtr inner, int times);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    void forgetTarget() override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    int completedTurns() const { return turns_; }

private:
    FiniteTimeActionPtr inner_;
    int times_;
    int turns_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine
