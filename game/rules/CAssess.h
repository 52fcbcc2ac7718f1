#pragma once
// The short rating pop-up shown on the battlefield at kills and pickups: a
// language-dependent picture that grows to 1.5 times its size, shrinks back
// and removes itself, 0.3 s in all. Callers add it to the battle layer at
// ZOrder::Assess.
//
// Its position is the kill or pickup point; the picture is drawn moved just
// enough to lie inside the play area (the screen below the HUD bar) even at
// its largest, and only the newest few pop-ups on the layer are drawn, so a
// burst of kills does not bury the shots under labels.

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
    static constexpr float kGrowScale = 1.5f;
    static constexpr int kMostShown = 3;

    static std::shared_ptr<CAssess> createAssess(ASSESS_DATA data);

    int kind() const { return kind_; }
    // Where a picture of `size` at `position` is drawn: inside `area` at
    // kGrowScale, as near to the position as that allows.
    static engine::Vec2 drawnInside(engine::Vec2 position, engine::Size size, const engine::Rect& area);
    // The screen below the HUD bar.
    static engine::Rect playArea();

    void onEnter() override;

private:
    void createAssessSprite();
    void Callbackremove();

    int kind_ = 0;
    engine::Vec2 position_;
};
