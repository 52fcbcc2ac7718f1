#include "engine/render/RasterPrepared.h"

#include <algorithm>

namespace engine::raster {

namespace {

constexpr size_t kSeenLimit = 4096;  // shapes remembered from their first sighting

// Eight texels tested at once, which the compiler can do in one vector.
bool transparent8(const uint32_t* p) {
    uint32_t any = 0;
    for (int k = 0; k < 8; ++k) any |= p[k];
    return any == 0;
}

}  // namespace

const Image* RasterPrepared::find(const std::string& shape, int width, int height, const Paint& paint) {
    if (auto it = index_.find(shape); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return advance(*it->second, paint);
    }
    const size_t size = size_t(width) * size_t(height) * sizeof(uint32_t);
    if (width <= 0 || height <= 0 || size > budget_) return nullptr;
    if (seen_.size() >= kSeenLimit) seen_.clear();
    Sighting& seen = seen_.try_emplace(shape, Sighting{frame_, frame_}).first->second;
    if (seen.last + 1 < frame_) seen.since = frame_;  // not held: counted again from now
    seen.last = frame_;
    if (seen.since == frame_ || prepareLeft_ <= 0) return nullptr;
    seen_.erase(shape);

    entries_.push_front({shape, std::vector<uint32_t>(size_t(width) * size_t(height), 0u),
                         std::vector<int>(size_t(height), 0), std::vector<int>(size_t(height), 0), width, height, 0, {}});
    index_[shape] = entries_.begin();
    bytes_ += entries_.front().bytes();
    evict();
    return advance(entries_.front(), paint);
}

const Image* RasterPrepared::advance(Entry& entry, const Paint& paint) {
    if (entry.rowsDone == entry.height) return &entry.image;
    if (prepareLeft_ <= 0) return nullptr;
    const long rows = std::clamp<long>((prepareLeft_ + entry.width - 1) / entry.width, 1, entry.height - entry.rowsDone);
    const Box slice{0, entry.rowsDone, entry.width, entry.rowsDone + int(rows)};
    paint({entry.pixels.data(), entry.width, entry.height}, slice);
    prepareLeft_ -= rows * entry.width;
    entry.rowsDone = slice.y1;
    if (entry.rowsDone < entry.height) return nullptr;
    for (int y = 0; y < entry.height; ++y) {
        const uint32_t* row = entry.pixels.data() + size_t(y) * size_t(entry.width);
        int a = 0, b = entry.width;
        while (a + 8 <= b && transparent8(row + a)) a += 8;
        while (a < b && row[a] == 0u) ++a;
        while (b - 8 >= a && transparent8(row + b - 8)) b -= 8;
        while (b > a && row[b - 1] == 0u) --b;
        entry.first[size_t(y)] = a;
        entry.last[size_t(y)] = b;
    }
    entry.image = {entry.pixels.data(), entry.width, entry.height, entry.first.data(), entry.last.data()};
    return &entry.image;
}

void RasterPrepared::evict() {
    while (bytes_ > budget_ && entries_.size() > 1) {
        const Entry& old = entries_.back();
        bytes_ -= old.bytes();
        index_.erase(old.shape);
        entries_.pop_back();
    }
}

}  // namespace engine::raster
