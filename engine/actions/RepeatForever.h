#pragma once
// Runs an action again and again until stopped. An inner action without
// duration runs once per frame.

#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(FiniteTimeActionPtr inner);
    explicit RepeatForever(FiniteTimeActionPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    void forgetTarget() override;
    ActionPtr clone() const override;
    int completedTurns() const { return turns_; }

private:
    FiniteTimeActionPtr inner_;
    int turns_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine
