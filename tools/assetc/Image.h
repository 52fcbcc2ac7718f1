#pragma once
// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel, rows from the top.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetc {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}
    uint8_t* at(int x, int y) { return rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
    const uint8_t* at(int x, int y) const { return rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
};

// Every texel whose alpha is below `faintest` made transparent black.
inline void clearFaintest(Image& image, int faintest) {
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        if (image.rgba[i + 3] < faintest) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = image.rgba[i + 3] = 0;
}

}  // namespace assetc
