/*
 * Draws a node as one filled rectangle, its alpha scaled by the displayed opacity.
 */
#include "engine/ui/ColorRect.h"

#include "engine/render/Canvas.h"

namespace engine {

std::shared_ptr<ColorRect> ColorRect::create(Size size, Color4B color) {
    auto rect = std::make_shared<ColorRect>();
    rect->setContentSize(size);
    rect->color_ = color;
    return rect;
}

void ColorRect::draw(Canvas& canvas, const Affine& world) {
    Color4B c = color_;
    // Alpha 128 at opacity 128 gives 16384 / 255 = 64; a product below 255 truncates to 0 and
    // draws nothing.
    c.a = uint8_t(int(c.a) * int(displayedOpacity()) / 255);
    if (c.a > 0) canvas.fillRect(transformRect(Rect({0.f, 0.f}, contentSize()), world), c);
}

}  // namespace engine
