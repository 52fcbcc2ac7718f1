/*
 * Draws the part of a sprite's picture given by a percentage, a midpoint and a growth rate per
 * axis. The setters clamp their input, visibleRect turns these values into a rectangle in local
 * points, and draw maps its corners to texture coordinates within the sprite's frame. The sprite
 * supplies the frame, size, tint and opacity, but its own transform is not used.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>

namespace engine {

namespace {
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

ProgressBar::ProgressBar() { setAnchorPoint({0.5f, 0.5f}); }

ProgressBarPtr ProgressBar::create(SpritePtr sprite) {
    auto bar = std::make_shared<ProgressBar>();
    bar->setSprite(std::move(sprite));
    return bar;
}

ProgressBarPtr ProgressBar::createWithFrameName(const std::string& frameName) {
    return create(Sprite::createWithFrameName(frameName));
}

void ProgressBar::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    // The size is copied here. If the sprite's size changes later, call setSprite again, or the
    // bar keeps its old size.
    setContentSize(sprite_ ? sprite_->contentSize() : Size{});
}

void ProgressBar::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.f, 100.f); }
void ProgressBar::setMidpoint(Vec2 m) { midpoint_ = {clamp01(m.x), clamp01(m.y)}; }
void ProgressBar::setBarChangeRate(Vec2 r) { rate_ = {clamp01(r.x), clamp01(r.y)}; }

Rect ProgressBar::visibleRect() const {
    const float p = percentage_ / 100.f;
    // Shown fraction per axis: the whole picture where the axis does not grow.
    const float fx = 1.f - rate_.x + rate_.x * p;
    const float fy = 1.f - rate_.y + rate_.y * p;
    // Each side of the midpoint shrinks in proportion. At 25 % with rate 1, a midpoint of 0.5
    // gives 0.375 to 0.625, while a midpoint of 0 gives 0 to 0.25.
    const float x0 = midpoint_.x - midpoint_.x * fx, x1 = midpoint_.x + (1.f - midpoint_.x) * fx;
    const float y0 = midpoint_.y - midpoint_.y * fy, y1 = midpoint_.y + (1.f - midpoint_.y) * fy;
    const Size s = contentSize();
    return {x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height};
}

void ProgressBar::draw(Canvas& canvas, const Affine& world) {
    if (!sprite_) return;
    const SpriteFramePtr& frame = sprite_->displayFrame();
    if (!frame || !frame->texture) return;
    const Rect r = visibleRect();
    if (r.size.width <= 0.f || r.size.height <= 0.f) return;
    const Size s = contentSize();
    // vertex divides by both sizes, so neither may be zero.
    if (s.width <= 0.f || s.height <= 0.f) return;

    const float tw = static_cast<float>(frame->texture->width());
    const float th = static_cast<float>(frame->texture->height());
    if (tw <= 0.f || th <= 0.f) return;
    // Local point (bottom-up) to texture coordinates (v = 0 at the top).
    auto vertex = [&](float lx, float ly) {
        Vertex v;
        v.pos = world.apply({lx, ly});
        // For a frame 64 wide at x = 128 in a texture 256 wide, the middle of the bar maps to (128
        // + 32) / 256 = 0.625.
        v.u = (static_cast<float>(frame->x) + lx / s.width * static_cast<float>(frame->width)) / tw;
        v.v = (static_cast<float>(frame->y) + (1.f - ly / s.height) * static_cast<float>(frame->height)) / th;
        return v;
    };
    const Vertex bl = vertex(r.minX(), r.minY()), br = vertex(r.maxX(), r.minY());
    const Vertex tl = vertex(r.minX(), r.maxY()), tr = vertex(r.maxX(), r.maxY());
    vertices_.assign({bl, br, tl, tl, br, tr});

    // The bar's tint and opacity combine with the picture sprite's own.
    const Color3B a = color(), b = sprite_->color();
    // Dividing by 255 makes 255 the neutral factor: 255 with 128 stays 128, and 128 with 128 gives
    // 64. The products are computed as int, so they do not overflow a byte.
    Color4B c;
    c.r = static_cast<uint8_t>(a.r * b.r / 255);
    c.g = static_cast<uint8_t>(a.g * b.g / 255);
    c.b = static_cast<uint8_t>(a.b * b.b / 255);
    c.a = static_cast<uint8_t>(displayedOpacity() * sprite_->opacity() / 255);
    canvas.drawTriangles(frame->texture.get(), vertices_.data(), static_cast<int>(vertices_.size()), c);
}

}  // namespace engine
