#pragma once
// The smooth samples eight pixels at a time (AVX2), for CPUs that have it:
// the same sums as the plain route, so the same bytes. A run's last few pixels
// go by masked loads and stores. Positions are taken in 32-bit lanes, so a
// kernel declines (does nothing) where they would not fit. Called only while
// `kernels()` is AVX2.

#include <cstdint>

#include "engine/render/RasterSmooth.h"

namespace engine::raster::smooth {

// The last position (1/65536 texel) whose texel and the next lie inside `size`.
inline int64_t lastPosition(int size) { return (int64_t(size - 1) << 16) - 1; }

namespace wide {

// Each does all `n` pixels, or none, and returns how many.

// sample() with (u, v) already moved back half a texel.
int sample(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv);

// scratch[x] = the rows `top` and `bottom` blended by `fy` for x from `from`;
// the texels that are not transparent widen [shownFirst, shownLast].
int blendRows(uint32_t* scratch, const uint32_t* top, const uint32_t* bottom, int from, int n, uint32_t fy,
              int& shownFirst, int& shownLast);

// out[k] = the blended row's sample at position at + k * du (clamped into `width`).
int sampleRow(uint32_t* out, int n, const uint32_t* row, int width, int64_t at, int64_t du);

// colour() with the tint already times the opacity.
int colour(uint32_t* texels, int n, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t opacity);

}  // namespace wide

}  // namespace engine::raster::smooth
