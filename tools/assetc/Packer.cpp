#include "tools/assetc/Packer.h"

#include <algorithm>
#include <tuple>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace assetc {
namespace {

struct Candidate {
    int w, h;
};

// Every allowed sheet size, smallest area first; among equal areas squares first.
std::vector<Candidate> candidates(int maxSide) {
    std::vector<Candidate> out;
    for (int s = kSizeStep; s <= maxSide; s += kSizeStep) {
        out.push_back({s, s});
        if (2 * s <= maxSide) {
            out.push_back({2 * s, s});
            out.push_back({s, 2 * s});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        return std::make_tuple(long(a.w) * a.h, a.w != a.h, a.h > a.w) <
               std::make_tuple(long(b.w) * b.h, b.w != b.h, b.h > b.w);
    });
    return out;
}

// Packs the rectangles one at a time in `order`, so the order is ours, not the
// library's (it always sorts by height, which leaves gaps with mixes of big frames).
bool tryPack(const Candidate& c, int heuristic, const std::vector<size_t>& order, std::vector<stbrp_rect>& rects) {
    std::vector<stbrp_node> nodes(size_t(c.w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, c.w, c.h, nodes.data(), int(nodes.size()));
    stbrp_setup_heuristic(&ctx, heuristic);
    for (size_t k : order)
        if (!stbrp_pack_rects(&ctx, &rects[k], 1)) return false;
    return true;
}

// Orders to try: tallest first, widest first, largest first (ties by input order).
std::vector<std::vector<size_t>> packingOrders(const std::vector<FrameSize>& sizes) {
    std::vector<std::vector<size_t>> orders;
    auto byKey = [&](auto key) {
        std::vector<size_t> order(sizes.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(sizes[a]) > key(sizes[b]); });
        orders.push_back(std::move(order));
    };
    byKey([](const FrameSize& s) { return std::make_pair(s.h, s.w); });
    byKey([](const FrameSize& s) { return std::make_pair(s.w, s.h); });
    byKey([](const FrameSize& s) { return std::make_pair((long long)s.w * s.h, s.h); });
    return orders;
}

}  // namespace

long long paddedArea(const std::vector<FrameSize>& sizes) {
    long long area = 0;
    for (const FrameSize& s : sizes) area += (long long)(s.w + kPadding) * (s.h + kPadding);
    return area;
}

std::optional<PackResult> packFrames(const std::vector<FrameSize>& sizes, int maxSide) {
    const long long area = paddedArea(sizes);
    int widest = 0, tallest = 0;
    for (const FrameSize& s : sizes) {
        widest = std::max(widest, s.w + kPadding);
        tallest = std::max(tallest, s.h + kPadding);
    }
    std::vector<stbrp_rect> rects(sizes.size());
    const std::vector<std::vector<size_t>> orders = packingOrders(sizes);
    for (const Candidate& c : candidates(maxSide)) {
        if ((long long)c.w * c.h < area || widest > c.w || tallest > c.h) continue;
        for (size_t k = 0; k < sizes.size(); ++k) {
            rects[k] = {};
            rects[k].id = int(k);
            rects[k].w = sizes[k].w + kPadding;
            rects[k].h = sizes[k].h + kPadding;
        }
        bool packed = rects.empty();
        for (size_t o = 0; o < orders.size() && !packed; ++o) {
            for (int heuristic : {STBRP_HEURISTIC_Skyline_BL_sortHeight, STBRP_HEURISTIC_Skyline_BF_sortHeight}) {
                if (tryPack(c, heuristic, orders[o], rects)) {
                    packed = true;
                    break;
                }
            }
        }
        if (!packed) continue;
        PackResult res;
        // The sheet ends where the last frame's border does: the search's size
        // steps only bound the packing, they are not kept as empty pixels.
        res.width = rects.empty() ? c.w : 0;
        res.height = rects.empty() ? c.h : 0;
        for (const stbrp_rect& r : rects) {
            res.width = std::max(res.width, int(r.x + r.w));
            res.height = std::max(res.height, int(r.y + r.h));
        }
        res.rects.resize(sizes.size());
        for (const stbrp_rect& r : rects)
            res.rects[size_t(r.id)] = {r.x + kPadding / 2, r.y + kPadding / 2, sizes[size_t(r.id)].w,
                                       sizes[size_t(r.id)].h};
        return res;
    }
    return std::nullopt;
}

}  // namespace assetc
