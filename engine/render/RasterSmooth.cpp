#include "engine/render/RasterSmooth.h"

#include <algorithm>

namespace engine::raster::smooth {

namespace {

constexpr int64_t kHalf = 32768;  // half a texel: samples are taken between texel centres

// (a * (256 - f) + b * f) / 256, rounded, for the two byte lanes of 0x00ff00ff masks.
inline uint32_t lerpLanes(uint32_t a, uint32_t b, uint32_t f) {
    return ((a * (256u - f) + b * f + 0x00800080u) >> 8) & 0x00ff00ffu;
}

inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    if (a == b) return a;
    return lerpLanes(a & 0x00ff00ffu, b & 0x00ff00ffu, f) | lerpLanes((a >> 8) & 0x00ff00ffu, (b >> 8) & 0x00ff00ffu, f) << 8;
}

// Clamps a texel-centre position so that it and the next texel lie inside `size`.
inline int64_t clampPosition(int64_t at, int size) { return std::clamp<int64_t>(at, 0, (int64_t(size - 1) << 16) - 1); }

inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128u;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

void sample(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv) {
    const size_t width = size_t(s.width);
    u -= kHalf;
    v -= kHalf;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int64_t cu = clampPosition(u, s.width), cv = clampPosition(v, s.height);
        const uint32_t* p = s.pixels + size_t(cv >> 16) * width + size_t(cu >> 16);
        const uint32_t fx = uint32_t(cu >> 8) & 0xffu, fy = uint32_t(cv >> 8) & 0xffu;
        out[i] = lerp(lerp(p[0], p[1], fx), lerp(p[width], p[width + 1], fx), fy);
    }
}

Run sampleLevel(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, uint32_t* scratch) {
    u -= kHalf;
    const int64_t cv = clampPosition(v - kHalf, s.height);
    const uint32_t fy = uint32_t(cv >> 8) & 0xffu;
    const uint32_t* top = s.pixels + size_t(cv >> 16) * size_t(s.width);
    const uint32_t* bottom = top + s.width;
    // The two rows blended once over the texels the run reaches.
    const int64_t ends[2] = {clampPosition(u, s.width) >> 16, clampPosition(u + du * (n - 1), s.width) >> 16};
    const int from = int(std::min(ends[0], ends[1])), to = int(std::max(ends[0], ends[1])) + 1;
    int shownFirst = to + 1, shownLast = from - 1;
    for (int x = from; x <= to; ++x) {
        const uint32_t t = lerp(top[x], bottom[x], fy);
        scratch[x] = t;
        if (t != 0u) {
            shownFirst = std::min(shownFirst, x);
            shownLast = x;
        }
    }
    Run run{0, 0};
    if (shownFirst > shownLast) return run;
    // Pixels whose two texels are both transparent are left out at either end.
    auto shows = [&](int i) {
        const int x = int(clampPosition(u + du * i, s.width) >> 16);
        return x + 1 >= shownFirst && x <= shownLast;
    };
    int first = 0, last = n;
    while (first < last && !shows(first)) ++first;
    while (last > first && !shows(last - 1)) --last;
    int64_t at = u + du * first;
    for (int i = first; i < last; ++i, at += du) {
        const int64_t c = clampPosition(at, s.width);
        const size_t x = size_t(c >> 16);
        out[i - first] = lerp(scratch[x], scratch[x + 1], uint32_t(c >> 8) & 0xffu);
    }
    run.first = first;
    run.last = last;
    return run;
}

void colour(uint32_t* texels, int n, uint32_t r, uint32_t g, uint32_t b, uint32_t opacity) {
    if (r == 255u && g == 255u && b == 255u) {
        for (int i = 0; i < n; ++i) {
            const uint32_t t = texels[i];
            const uint32_t rb = (t & 0x00ff00ffu) * opacity + 0x00800080u;
            const uint32_t ga = ((t >> 8) & 0x00ff00ffu) * opacity + 0x00800080u;
            texels[i] = (((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu) |
                        ((((ga + ((ga >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu) << 8);
        }
        return;
    }
    const uint32_t fr = mul255(r, opacity), fg = mul255(g, opacity), fb = mul255(b, opacity);
    for (int i = 0; i < n; ++i) {
        const uint32_t t = texels[i];
        texels[i] = mul255(t & 0xffu, fr) | mul255((t >> 8) & 0xffu, fg) << 8 | mul255((t >> 16) & 0xffu, fb) << 16 |
                    mul255(t >> 24, opacity) << 24;
    }
}

}  // namespace engine::raster::smooth
