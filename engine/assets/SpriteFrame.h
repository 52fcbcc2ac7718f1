#pragma once
// One named picture: a rectangle of a texture. Frames are shared by value of
// pointer; a sprite holds the frame it shows.

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Geometry.h"

namespace engine {

struct SpriteFrame {
    std::string name;
    TexturePtr texture;
    // Pixel rectangle inside the texture, origin at the texture's top-left corner.
    int x = 0, y = 0, width = 0, height = 0;
    // Size in points (one texture pixel is one point).
    Size size() const { return {float(width), float(height)}; }
};

using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

}  // namespace engine
