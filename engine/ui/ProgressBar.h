#pragma once
// A bar that shows part of a picture. The visible part grows from the
// midpoint (a fraction of the picture, per axis) along the axes whose change
// rate is 1; an axis with rate 0 always shows in full. At 0 % nothing of a
// growing axis shows, at 100 % the whole picture. The visible part is drawn
// as a sub-rectangle of the picture, so no clipping is needed.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/render/Canvas.h"

namespace engine {

class ProgressBar;
using ProgressBarPtr = std::shared_ptr<ProgressBar>;

class ProgressBar : public Node {
public:
    // The sprite is the picture to show; it is not added as a child.
    static ProgressBarPtr create(SpritePtr sprite);
    static ProgressBarPtr createWithFrameName(const std::string& frameName);

    ProgressBar();

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite);

    // 0..100, clamped.
    float percentage() const { return percentage_; }
    void setPercentage(float percent);
    Vec2 midpoint() const { return midpoint_; }
    void setMidpoint(Vec2 m);
    Vec2 barChangeRate() const { return rate_; }
    void setBarChangeRate(Vec2 r);

    // The visible part in the bar's own coordinates (0..content size).
    Rect visibleRect() const;

    void draw(Canvas& canvas, const Affine& world) override;

private:
    SpritePtr sprite_;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.f, 1.f};
    std::vector<Vertex> vertices_;  // reused between frames
};

}  // namespace engine
