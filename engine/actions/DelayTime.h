#pragma once
// Waits; does nothing to the node.

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public FiniteTimeAction {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }
};

}  // namespace engine
