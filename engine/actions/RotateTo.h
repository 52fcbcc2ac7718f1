#pragma once
// Turns the node to an angle (degrees, clockwise) the short way: by the
// difference wrapped into (-180, 180]. The node ends at start + that difference.

#include "engine/actions/Action.h"

namespace engine {

class RotateTo : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees) : FiniteTimeAction(duration), endAngle_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

    // The turn from `from` to `to`, wrapped into (-180, 180].
    static float shortestTurn(float from, float to);

private:
    float endAngle_;
    float start_ = 0.f;
    float diff_ = 0.f;
};

}  // namespace engine
