/*
 * Turns a sprite frame, a rectangle within a texture, into two textured triangles. The factories
 * that are given a picture end in setDisplayFrame, which keeps the frame and the content size in
 * step. draw later combines both with the flips, the colour and the displayed opacity. A factory
 * whose lookup fails reports the name and still returns a sprite, without a frame, which draw
 * skips.
 */
#include "engine/core/Sprite.h"

#include <utility>

#include "engine/assets/MissingPictures.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Canvas.h"

namespace engine {

SpritePtr Sprite::create() { return std::make_shared<Sprite>(); }

SpritePtr Sprite::createWithFrame(SpriteFramePtr frame) {
    auto s = create();
    s->setDisplayFrame(std::move(frame));
    return s;
}

SpritePtr Sprite::createWithFrameName(const std::string& name) {
    SpriteFramePtr frame = SpriteFrameCache::shared().frameByName(name);
    if (!frame) reportMissingPicture(name);
    return createWithFrame(std::move(frame));
}

SpritePtr Sprite::createWithTexture(TexturePtr texture) {
    if (!texture) return create();
    auto f = std::make_shared<SpriteFrame>();
    f->name = texture->path();
    f->width = texture->width();
    f->height = texture->height();
    // Moved last, because the lines above still read the path and size through this pointer.
    f->texture = std::move(texture);
    return createWithFrame(std::move(f));
}

SpritePtr Sprite::create(const std::string& fileName) {
    TexturePtr texture = TextureCache::shared().addImage(fileName);
    if (!texture) reportMissingPicture(fileName, true);
    return createWithTexture(std::move(texture));
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setDisplayFrame(SpriteFramePtr frame) {
    frame_ = std::move(frame);
    // Going through setContentSize also tells the parent's child watcher that the box changed.
    setContentSize(frame_ ? frame_->size() : Size{});
}

void Sprite::setDisplayFrameByName(const std::string& name) {
    if (auto f = SpriteFrameCache::shared().frameByName(name)) setDisplayFrame(std::move(f));
    else reportMissingPicture(name);
}

const std::string& Sprite::frameName() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return frame_ ? frame_->name : none;
}

void Sprite::draw(Canvas& canvas, const Affine& world) {
    if (!frame_ || !frame_->texture || frame_->width <= 0 || frame_->height <= 0) return;
    const Texture& tex = *frame_->texture;
    // Both sizes are divisors below.
    if (tex.width() <= 0 || tex.height() <= 0) return;
    // A frame at x 32, 32 wide, in a 256-wide texture gives u0 = 0.125 and u1 = 0.25.
    float u0 = float(frame_->x) / float(tex.width());
    float u1 = float(frame_->x + frame_->width) / float(tex.width());
    float v0 = float(frame_->y) / float(tex.height());  // top edge
    float v1 = float(frame_->y + frame_->height) / float(tex.height());
    // Flipping swaps texture coordinates only; the corners, and so the node's box, stay put.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    Size s = contentSize();
    // Local y grows upwards while v grows downwards, so the bottom corners take v1. Corners use
    // the content size, so changing it after the frame is set stretches the picture.
    Vertex bl{world.apply({0.f, 0.f}), u0, v1};
    Vertex br{world.apply({s.width, 0.f}), u1, v1};
    Vertex tl{world.apply({0.f, s.height}), u0, v0};
    Vertex tr{world.apply({s.width, s.height}), u1, v0};
    Vertex quad[6] = {bl, br, tl, tl, br, tr};
    Color3B c = color();
    canvas.drawTriangles(&tex, quad, 6, Color4B{c.r, c.g, c.b, displayedOpacity()});
}

}  // namespace engine
