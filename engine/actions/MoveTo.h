#pragma once
// Moves the node in a straight line to a position.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveTo : public FiniteTimeAction {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position) : FiniteTimeAction(duration), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    Vec2 start_;
    Vec2 end_;
};

}  // namespace engine
