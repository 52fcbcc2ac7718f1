#pragma once
// Bilinear samples of a premultiplied picture with a transparent border (see
// RasterRegions), in fixed point: positions in 1/65536 texel, weights in
// 1/256. Eight pixels at a time where the rasteriser's kernels are AVX2, four
// with SSE2, else plain integer code (the browser build's): the same sums on
// every route, so every blend kernel receives the same texels.

#include <cstdint>

namespace engine::raster::smooth {

struct Source {
    const uint32_t* pixels;
    int width, height;  // border included
};

// The sample at each of `n` pixel centres, the first at (u, v), stepping by
// (du, dv); positions beyond the border clamp onto it.
void sample(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv);

// A run along one texel row (dv == 0): the pixels [first, last) of the `n`
// whose samples may show anything; the rest would be transparent. `scratch`
// holds (width) texels for the run's blend of its two rows.
struct Run {
    int first = 0, last = 0;
};
Run sampleLevel(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, uint32_t* scratch);

// Colours (premultiplied) times the tint, everything times the opacity.
void colour(uint32_t* texels, int n, uint32_t r, uint32_t g, uint32_t b, uint32_t opacity);

// For tests: every CPU takes the plain route while `plain` is on.
void usePlainRoute(bool plain);

}  // namespace engine::raster::smooth
