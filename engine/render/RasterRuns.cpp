/*
 * Scans a picture's rows for stretches of texels with alpha and caches the result per region.
 * find() uses the same key and fingerprint as RasterRegions, so a picture replaced at the same
 * address is scanned again when its fingerprint differs. While the total is over budget entries
 * leave from the back of the list, but the newest stays, as its runs are returned.
 */
#include "engine/render/RasterRuns.h"

#include <algorithm>


namespace engine::raster {

const Runs* RasterRuns::find(const uint32_t* pixels, int width, int height, Box texels) {
    texels = {std::clamp(texels.x0, 0, width), std::clamp(texels.y0, 0, height), std::clamp(texels.x1, 0, width),
              std::clamp(texels.y1, 0, height)};
    if (!pixels || texels.empty()) return nullptr;
    const Key key{pixels, width, texels.x0, texels.y0, texels.x1, texels.y1};
    const uint64_t print = RasterRegions::fingerprint(pixels, width, texels);
    if (auto it = index_.find(key); it != index_.end()) {
        if (it->second->fingerprint == print) {
            entries_.splice(entries_.begin(), entries_, it->second);
            return &it->second->runs;
        }
        bytes_ -= it->second->bytes();
        entries_.erase(it->second);
        index_.erase(it);
    }
    Entry entry{key, print, {}, {}, {}};
    entry.starts.reserve(size_t(texels.y1 - texels.y0) + 1);
    for (int y = texels.y0; y < texels.y1; ++y) {
        // Two edges make a run, so this is a run index. A first row with alphas 0, 9, 9, 0, 7 from
        // column 0 adds edges 1, 3, 4, 5, and the next row starts at 2; an empty row starts where
        // the next one does.
        entry.starts.push_back(int(entry.edges.size()) / 2);
        const uint32_t* row = pixels + size_t(y) * size_t(width);
        for (int x = texels.x0; x < texels.x1;) {
            while (x < texels.x1 && (row[x] >> 24) == 0u) ++x;
            if (x == texels.x1) break;
            const int from = x;
            while (x < texels.x1 && (row[x] >> 24) != 0u) ++x;
            entry.edges.push_back(from);
            entry.edges.push_back(x);
        }
    }
    entry.starts.push_back(int(entry.edges.size()) / 2);
    entries_.push_front(std::move(entry));
    Entry& made = entries_.front();
    // Filled in only now, since it points into the vectors of the entry in its final place.
    made.runs = {texels.y0, made.starts.data(), made.edges.data()};
    index_[key] = entries_.begin();
    bytes_ += made.bytes();
    while (bytes_ > budget_ && entries_.size() > 1) {
        bytes_ -= entries_.back().bytes();
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front().runs;
}

}  // namespace engine::raster
