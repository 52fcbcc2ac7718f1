/*
 * Hands out images painted by a caller's callback, looked up by a shape string, once they are
 * whole. A miss in find() is first noted in seen_; if the shape returns in the next frame, an
 * entry is made and advance() paints it in slices, over several frames if need be. Later hits go
 * on to inColour(), which builds a tinted copy in the same way. The two draw on separate
 * allowances that nextFrame() refills; without that call work stops once they are spent, and no
 * new shape counts as held.
 */
#include "engine/render/RasterPrepared.h"

#include <algorithm>

#include "engine/render/RasterSmooth.h"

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

const Image* RasterPrepared::find(const std::string& shape, int width, int height, Color4B colour,
                                  const Paint& paint) {
    if (auto it = index_.find(shape); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        Entry& entry = *it->second;
        return advance(entry, paint) ? inColour(entry, colour) : nullptr;
    }
    const size_t size = size_t(width) * size_t(height) * sizeof(uint32_t);
    if (width <= 0 || height <= 0 || size > budget_) return nullptr;
    if (seen_.size() >= kSeenLimit) seen_.clear();
    // A shape first met in frame 5 gets since = last = 5 and null. Asked for in frame 6, since is
    // still 5, so it is prepared; asked for next in frame 7, since becomes 7 and the wait starts
    // over.
    Sighting& seen = seen_.try_emplace(shape, Sighting{frame_, frame_}).first->second;
    if (seen.last + 1 < frame_) seen.since = frame_;  // not held: counted again from now
    seen.last = frame_;
    if (seen.since == frame_ || prepareLeft_ <= 0) return nullptr;
    seen_.erase(shape);

    Entry& entry = entries_.emplace_front();
    entry.shape = shape;
    entry.pixels.assign(size_t(width) * size_t(height), 0u);
    entry.first.assign(size_t(height), 0);
    entry.last.assign(size_t(height), 0);
    entry.width = width;
    entry.height = height;
    entry.colour = colour;
    index_[shape] = entries_.begin();
    // The vectors and the key keep their sizes from here on, so evict() later subtracts exactly
    // what is added here.
    bytes_ += entry.bytes();
    evict();
    return advance(entry, paint);
}

const Image* RasterPrepared::advance(Entry& entry, const Paint& paint) {
    if (entry.rowsDone == entry.height) return &entry.image;
    if (prepareLeft_ <= 0) return nullptr;
    // Rounded up, so a slice may overdraw the allowance by less than a row: with 36864 left and a
    // width of 200 it takes 185 rows, 37000 pixels, and leaves -136, which stops further painting
    // this frame.
    const long rows = std::clamp<long>((prepareLeft_ + entry.width - 1) / entry.width, 1, entry.height - entry.rowsDone);
    const Box slice{0, entry.rowsDone, entry.width, entry.rowsDone + int(rows)};
    Target blank{entry.pixels.data(), entry.width, entry.height};
    blank.blank = true;
    paint(blank, slice);
    prepareLeft_ -= rows * entry.width;
    entry.rowsDone = slice.y1;
    if (entry.rowsDone < entry.height) return nullptr;
    // The span is [a, b): with 20 texels of which 9 to 11 show, a jumps to 8 and steps to 9, b
    // jumps to 12 and stays. A transparent row ends with a == b == width, an empty span.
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

void RasterPrepared::dropColoured(Entry& entry) {
    colouredBytes_ -= entry.coloured.size() * sizeof(uint32_t);
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<uint32_t>().swap(entry.coloured);
    entry.colouredRows = 0;
}

const Image* RasterPrepared::inColour(Entry& entry, Color4B colour) {
    if (colour != entry.colour) {  // not held: the copy is made again, in its memory, if the new one is
        entry.colour = colour;
        entry.colouredRows = 0;
        return &entry.image;
    }
    if (colour == Color4B{}) return &entry.image;  // white and opaque: nothing to carry
    if (entry.colouredRows == entry.height) return &entry.colouredImage;
    const size_t size = entry.pixels.size() * sizeof(uint32_t);
    if (colourLeft_ <= 0 || size > colouredBudget_) return &entry.image;
    if (entry.coloured.empty()) {
        // Room made among the copies only, so the prepared images themselves come and go as ever.
        for (auto old = entries_.rbegin(); colouredBytes_ + size > colouredBudget_ && old != entries_.rend(); ++old)
            if (&*old != &entry) dropColoured(*old);
        // Texels outside the spans are not written below, so they must start at zero.
        entry.coloured.assign(entry.pixels.size(), 0u);
        colouredBytes_ += size;
    }
    // Row by row within the frame's budget, only over each row's visible span.
    const long rows = std::clamp<long>((colourLeft_ + entry.width - 1) / entry.width, 1, entry.height - entry.colouredRows);
    for (int y = entry.colouredRows; y < entry.colouredRows + int(rows); ++y) {
        const size_t at = size_t(y) * size_t(entry.width) + size_t(entry.first[size_t(y)]);
        const int n = entry.last[size_t(y)] - entry.first[size_t(y)];
        if (n <= 0) continue;
        // Copied afresh from the prepared pixels, so a copy remade for a new colour is not
        // multiplied twice.
        std::copy_n(entry.pixels.data() + at, n, entry.coloured.data() + at);
        smooth::colour(entry.coloured.data() + at, n, colour.r, colour.g, colour.b, colour.a);
    }
    colourLeft_ -= rows * entry.width;
    entry.colouredRows += int(rows);
    if (entry.colouredRows < entry.height) return &entry.image;
    entry.colouredImage = entry.image;
    entry.colouredImage.pixels = entry.coloured.data();
    entry.colouredImage.coloured = true;
    return &entry.colouredImage;
}

void RasterPrepared::evict() {
    while (bytes_ > budget_ && entries_.size() > 1) {
        Entry& old = entries_.back();
        bytes_ -= old.bytes();
        dropColoured(old);
        // The key is read from the entry itself, so the list node goes last.
        index_.erase(old.shape);
        entries_.pop_back();
        ++evictions_;
    }
}

}  // namespace engine::raster
