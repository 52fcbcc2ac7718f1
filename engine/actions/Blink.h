#pragma once
// Blinks the node n times over the duration (hidden for the first half of
// each blink); the visibility it had at the start is restored at the end.

#include "engine/actions/Action.h"

namespace engine {

class Blink : public FiniteTimeAction {
public:
    static std::shared_ptr<Blink> create(float duration, int blinks);
    Blink(float duration, int blinks) : FiniteTimeAction(duration), blinks_(blinks > 0 ? blinks : 1) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }

private:
    int blinks_;
    bool originalVisible_ = true;
};

}  // namespace engine
