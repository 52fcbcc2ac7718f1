/*
 * Copies a rectangle of a picture into a premultiplied, bordered buffer and hands out a pointer
 * into it. find() clamps the rectangle, looks it up by address and bounds, and accepts a hit only
 * if the eight-texel fingerprint still matches; otherwise it drops the stale copy and builds a new
 * one at the front of the list. The list, the index and bytes_ must change together.
 */
#include "engine/render/RasterRegions.h"

#include <algorithm>
#include <functional>

namespace engine::raster {

namespace {

uint32_t premultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255u) return p;
    if (a == 0u) return 0u;
    // Rounds c * a / 255 without dividing: c = 200 and a = 128 give t = 25728, then (25728 + 100)
    // >> 8 = 100.
    auto mul = [a](uint32_t c) {
        const uint32_t t = c * a + 128u;
        return (t + (t >> 8)) >> 8;
    };
    return mul(p & 0xffu) | mul((p >> 8) & 0xffu) << 8 | mul((p >> 16) & 0xffu) << 16 | a << 24;
}

}  // namespace

size_t RasterRegions::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>{}(k.pixels);
    for (int v : {k.width, k.x0, k.y0, k.x1, k.y1}) h = h * 1000003u ^ size_t(v);
    return h;
}

uint64_t RasterRegions::fingerprint(const uint32_t* pixels, int width, Box texels) {
    uint64_t f = 0;
    const int w = texels.x1 - texels.x0, h = texels.y1 - texels.y0;
    // Columns run from first to last while rows jump about, in an 8 x 8 region 0, 3, 6, 1, 4, 7,
    // 2, 5. The region must not be empty, or w - 1 would lead outside it.
    for (int i = 0; i < 8; ++i) {
        const int x = texels.x0 + (w - 1) * i / 7, y = texels.y0 + (h - 1) * ((i * 3) % 8) / 7;
        f = f * 0x100000001b3ull ^ pixels[size_t(y) * size_t(width) + size_t(x)];
    }
    return f;
}

RasterRegions::Region RasterRegions::find(const uint32_t* pixels, int width, int height, Box texels) {
    texels = {std::clamp(texels.x0, 0, width), std::clamp(texels.y0, 0, height), std::clamp(texels.x1, 0, width),
              std::clamp(texels.y1, 0, height)};
    if (!pixels || texels.empty()) return {};
    const int w = texels.x1 - texels.x0, h = texels.y1 - texels.y0;
    const Key key{pixels, width, texels.x0, texels.y0, texels.x1, texels.y1};
    const uint64_t print = fingerprint(pixels, width, texels);
    if (auto it = index_.find(key); it != index_.end()) {
        if (it->second->fingerprint == print) {
            entries_.splice(entries_.begin(), entries_, it->second);
            return {it->second->pixels.data(), w, h, print};
        }
        bytes_ -= it->second->pixels.size() * sizeof(uint32_t);
        entries_.erase(it->second);
        index_.erase(it);
    }
    const size_t stride = size_t(w) + 2;
    std::vector<uint32_t> copy(stride * (size_t(h) + 2), 0u);
    for (int y = 0; y < h; ++y) {
        const uint32_t* from = pixels + size_t(texels.y0 + y) * size_t(width) + size_t(texels.x0);
        // Skips the top border row and the left border texel: for a 3 x 2 region the stride is 5
        // and the first texel lands at index 6.
        uint32_t* to = copy.data() + (size_t(y) + 1) * stride + 1;
        for (int x = 0; x < w; ++x) to[x] = premultiplied(from[x]);
    }
    bytes_ += copy.size() * sizeof(uint32_t);
    entries_.push_front({key, print, std::move(copy)});
    index_[key] = entries_.begin();
    // The newest stays even past the budget: it is about to be drawn.
    while (bytes_ > budget_ && entries_.size() > 1) {
        bytes_ -= entries_.back().pixels.size() * sizeof(uint32_t);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return {entries_.front().pixels.data(), w, h, print};
}

}  // namespace engine::raster
