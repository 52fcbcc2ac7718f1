#pragma once
// Scales the node to a target scale (x and y).

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public FiniteTimeAction {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float sx, float sy) : FiniteTimeAction(duration), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

private:
    float startX_ = 1.f, startY_ = 1.f;
    float endX_, endY_;
};

}  // namespace engine
