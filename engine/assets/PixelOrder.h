#pragma once
// The byte order of pictures' pixels in memory. RGBA everywhere, except where
// the window's own framebuffer holds B, G, R, A (or X): there pictures are
// decoded and drawn in that order, so a frame reaches the window with no
// converting copy. Alpha is the fourth byte either way.

#include <cstdint>

namespace engine {

enum class PixelOrder : uint8_t { Rgba, Bgra };

// The order decodes give and Texture::pixels() hands out now. Set by the
// renderer on the game thread; read by the loader thread when a job starts.
PixelOrder pictureOrder();
void setPictureOrder(PixelOrder order);

}  // namespace engine
