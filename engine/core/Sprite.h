#pragma once
// A node showing one sprite frame. A missing frame or picture gives an empty
// sprite (draws nothing, zero size), never a failure.

#include <memory>
#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/core/Node.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node {
public:
    static SpritePtr create();
    static SpritePtr createWithFrame(SpriteFramePtr frame);
    // Looks the frame up in the shared sprite-frame cache.
    static SpritePtr createWithFrameName(const std::string& name);
    // The whole texture as one frame.
    static SpritePtr createWithTexture(TexturePtr texture);
    // Loads the picture through the shared texture cache.
    static SpritePtr create(const std::string& fileName);

    Sprite();

    // Shows the frame; the content size becomes the frame's size.
    void setDisplayFrame(SpriteFramePtr frame);
    // Unknown names leave the sprite as it is.
    void setDisplayFrameByName(const std::string& name);
    const SpriteFramePtr& displayFrame() const { return frame_; }
    // Name of the frame shown, empty for none.
    const std::string& frameName() const;
    bool isFrameDisplayed(const SpriteFramePtr& frame) const { return frame_ == frame; }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    void draw(Canvas& canvas, const Affine& world) override;

private:
    SpriteFramePtr frame_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
