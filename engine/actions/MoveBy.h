#pragma once
// Moves the node by an offset from where it stands when the action starts.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveBy : public FiniteTimeAction {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : FiniteTimeAction(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

private:
    Vec2 start_;
    Vec2 delta_;
};

}  // namespace engine
