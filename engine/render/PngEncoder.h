#pragma once
// Screenshots as PNG files, encoded for speed: one cheap row filter and
// zlib's run-length mode (a seventh of the time of the default settings,
// files about a sixth larger, the same pixels).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA rows (`pitch` bytes apart) as a whole PNG file in memory; empty on failure,
// with the reason in `error`.
std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, int pitch, std::string& error);

}  // namespace engine
