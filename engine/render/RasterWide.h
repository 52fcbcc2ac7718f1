#pragma once
// The rasteriser's blends eight pixels at a time (AVX2), for CPUs that have
// it: chosen once at run time, so the build itself needs nothing beyond SSE2.
// Each gives exactly the pixels of the four-at-a-time kernels.

#include <cstdint>

namespace engine::raster {

enum class Kernels { sse2, avx2 };

// The kernels in use: AVX2 where the CPU has it. `useKernels` picks one for
// tests (AVX2 only where present); it returns what is in use afterwards.
Kernels kernels();
Kernels useKernels(Kernels wanted);

namespace wide {

// addOntoColoured: premultiplied texels, each channel first times its factor
// (tintR, tintG, tintB: the tint already times the opacity; alpha times the opacity).
enum class Blend { over, faded, tinted, addOnto, addOntoColoured };

struct Params {
    uint32_t opacity, tintR, tintG, tintB;
};

// Blends texels[0, n) onto dst[0, n), the last few through masked loads and
// stores; returns how many pixels it did (n, or 0 where the CPU lacks AVX2).
int blend(Blend mode, uint32_t* dst, const uint32_t* texels, int n, const Params& p);

// Fills texels[k] = line[(u + k * du) >> 16] for k in [0, n), n a multiple of
// eight, for a row of `width` texels drawn at its size or enlarged (|du| at
// most 65536); every position must lie in the row, below 2^31. False (nothing
// done) where the CPU lacks AVX2.
bool gatherLevel(uint32_t* texels, const uint32_t* line, int width, int64_t u, int64_t du, int n);

// Inclusive texel bounds.
struct Bounds {
    int x0, x1, y0, y1;
};

// Whether the `n` texel positions from (u, v) stepping (du, dv) fit 32-bit lanes, as gatherFree needs.
bool lanesFit(int64_t u, int64_t v, int64_t du, int64_t dv, int n);

// Fills texels[k] with the texel at column (u + k * du) >> 16 and row
// (v + k * dv) >> 16 of a picture `width` texels wide, each clamped into
// `bounds`, for k in [0, n), n a multiple of eight (a turned or quarter-turned
// row). False (nothing done) where the CPU lacks AVX2.
bool gatherFree(uint32_t* texels, const uint32_t* pixels, int width, const Bounds& bounds, int64_t u, int64_t v,
                int64_t du, int64_t dv, int n);

}  // namespace wide

}  // namespace engine::raster
