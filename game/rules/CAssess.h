#pragma once
// The short rating pop-up shown on the battlefield at kills and pickups: a
// language-dependent picture that grows to 1.5 times its size, shrinks back
// and removes itself, 0.3 s in all. Callers add it to the battle layer at
// ZOrder::Assess.

#include <memory>

#include "engine/core/Sprite.h"

// Kinds 0-1 a kill (at random), 2 a destroyed aircraft, 3 a destroyed
// helicopter or ground unit, 4-13 the pickup labels; picture number = kind + 1.
struct ASSESS_DATA {
    int kind = 0;
    engine::Vec2 position;
};

class CAssess : public engine::Sprite {
public:
    static std::shared_ptr<CAssess> createAssess(ASSESS_DATA data);

    int kind() const { return kind_; }

private:
    void createAssessSprite();
    void Callbackremove();

    int kind_ = 0;
    engine::Vec2 position_;
};
