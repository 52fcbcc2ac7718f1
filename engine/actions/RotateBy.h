/*
 * Declares a relative turn whose start angle is taken from the node on each start, so running it
 * again continues from wherever the node then stands.
 */
#pragma once
// Turns the node by an angle (degrees, clockwise).

#include "engine/actions/Action.h"

namespace engine {

class RotateBy : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees) : FiniteTimeAction(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

private:
    float start_ = 0.f;
    float delta_;
};

}  // namespace engine
