#pragma once
// Where a texture region shows anything: for each texel row, the runs of
// texels whose alpha is not zero. The rasteriser draws a large upright picture
// only over its rows' runs, since a texel with no alpha changes no pixel (the
// empty middle of a ring, the corners of a round blast). Kept per region,
// bounded in bytes, the least recently used go first.

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/render/Raster.h"
#include "engine/render/RasterRegions.h"

namespace engine::raster {

class RasterRuns {
public:
    explicit RasterRuns(size_t budgetBytes) : budget_(budgetBytes) {}

    // The runs of `texels` of a `width` x `height` picture; valid until the next call.
    const Runs* find(const uint32_t* pixels, int width, int height, Box texels);
    size_t bytes() const { return bytes_; }

private:
    using Key = RasterRegions::Key;
    using KeyHash = RasterRegions::KeyHash;
    struct Entry {
        Key key;
        uint64_t fingerprint;
        std::vector<int> starts;  // per row, the index of its first run in `edges`; one more at the end
        std::vector<int> edges;   // runs as pairs [from, to) of texel columns
        Runs runs;
        size_t bytes() const { return (starts.size() + edges.size()) * sizeof(int); }
    };

    size_t budget_;
    size_t bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace engine::raster
