#pragma once
// Plays an Animation on a sprite: frame k shows from k * delay on. On a node
// that is not a sprite it does nothing but take its time.

#include "engine/actions/Action.h"
#include "engine/actions/Animation.h"

namespace engine {

class Sprite;

class Animate : public FiniteTimeAction {
public:
    static std::shared_ptr<Animate> create(AnimationPtr animation);
    explicit Animate(AnimationPtr animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void forgetTarget() override;
    ActionPtr clone() const override;
    const AnimationPtr& animation() const { return animation_; }

private:
    AnimationPtr animation_;
    Sprite* sprite_ = nullptr;
    SpriteFramePtr original_;
    int shown_ = -1;
};

}  // namespace engine
