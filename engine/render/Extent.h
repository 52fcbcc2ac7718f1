#pragma once
// The smallest axis-aligned box around a run of corners, in whatever pair of
// coordinates `read` takes from each corner (positions or picture coordinates).

#include <algorithm>

namespace engine {

struct Extent {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
};

// `corners` holds at least one corner; `read(corner)` gives its {x, y} as a std::pair.
template <class Corner, class Read>
Extent extentOf(const Corner* corners, int count, Read read) {
    const auto [x, y] = read(corners[0]);
    Extent e{x, y, x, y};
    for (int i = 1; i < count; ++i) {
        const auto [cx, cy] = read(corners[i]);
        e.x0 = std::min(e.x0, cx);
        e.x1 = std::max(e.x1, cx);
        e.y0 = std::min(e.y0, cy);
        e.y1 = std::max(e.y1, cy);
    }
    return e;
}

}  // namespace engine
