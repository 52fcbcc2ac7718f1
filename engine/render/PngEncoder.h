#pragma once
// Screenshots as PNG files, encoded for speed and without loss: every row
// with the "up" filter (a screen's rows mostly repeat the row above, and
// choosing per row costs more than it saves), compressed by libdeflate at its
// fastest level; a picture with no translucent pixel is stored without its
// alpha channel. The browser build writes them with stb_image_write instead.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA rows (`pitch` bytes apart) as a whole PNG file in memory; empty on failure,
// with the reason in `error`.
std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, int pitch, std::string& error);

}  // namespace engine
