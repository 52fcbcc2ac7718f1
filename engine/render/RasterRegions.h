#pragma once
// The pictures the rasteriser samples smoothly: a texture region copied with
// its colours premultiplied by their alpha and a border of one transparent
// texel, so a bilinear sample blends towards nothing at the region's edges and
// never reaches a neighbouring frame of the sheet. Copies are kept, bounded in
// bytes; the least recently used go first.

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/render/Raster.h"

namespace engine::raster {

class RasterRegions {
public:
    struct Region {
        const uint32_t* pixels = nullptr;  // (width + 2) x (height + 2), border included
        int width = 0, height = 0;         // the region itself
        uint64_t fingerprint = 0;          // tells the pictures held at one address apart
    };

    explicit RasterRegions(size_t budgetBytes) : budget_(budgetBytes) {}

    // The premultiplied copy of `texels` of a `width` x `height` picture;
    // valid until the next call.
    Region find(const uint32_t* pixels, int width, int height, Box texels);
    size_t bytes() const { return bytes_; }
    // A few texels of the region: tells pictures held at one address apart.
    static uint64_t fingerprint(const uint32_t* pixels, int width, Box texels);

    // A region of a picture, as the caches built from regions know it.
    struct Key {
        const uint32_t* pixels;
        int width, x0, y0, x1, y1;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

private:
    struct Entry {
        Key key;
        uint64_t fingerprint;  // a few texels: a picture decoded again at the same address
        std::vector<uint32_t> pixels;
    };


    size_t budget_;
    size_t bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace engine::raster
