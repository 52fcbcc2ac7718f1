#pragma once
// Decodes a picture file's bytes straight into the texture's pixels, so a
// decode holds the picture once: no decoder surface and converted copy beside
// the result (for a 1850 x 1850 sheet those are 13 MiB each). Safe on any thread.

#include <cstdint>
#include <vector>

#include "engine/assets/TextureFile.h"

namespace engine {

// Fills `pixels` (row by row from the top, each pixel's bytes in `order`) with
// the picture at the size its header declared; false (and `pixels` empty)
// when the bytes do not decode to that size.
bool decodePicture(const EncodedImage& image, std::vector<uint32_t>& pixels, PixelOrder order = PixelOrder::Rgba);

}  // namespace engine
