#pragma once
// A plain rectangle of one colour over its content size (a shade that dims
// what lies under it). Its opacity multiplies the colour's alpha.

#include <memory>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace engine {

class ColorRect : public Node {
public:
    static std::shared_ptr<ColorRect> create(Size size, Color4B color);
    void draw(Canvas& canvas, const Affine& world) override;

private:
    Color4B color_;
};

}  // namespace engine
