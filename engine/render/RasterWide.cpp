/*
 * Blends rows of 32-bit pixels and fetches texel rows eight at a time with AVX2, behind a choice
 * between AVX2 and SSE2 made at run time. In a blend, texels pass through texelsOf, then alphaOf,
 * then blended, which ends in over8 for straight colours or addOnto8 for premultiplied ones. The
 * two gathers fill a texel buffer in whole groups of eight, while blending handles a partial last
 * group through masks. The chosen kernel set is the only state kept between calls, besides the
 * cached CPU test. On other processors the entry points report that they did nothing.
 */
#include "engine/render/RasterWide.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SKYBOLT_WIDE 1
#endif

namespace engine::raster {

namespace {

bool cpuHasAvx2() {
#if defined(SKYBOLT_WIDE)
    // Static, so the CPU is asked once and later calls read the stored answer.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

// Returns a reference to the one stored choice, so useKernels can change what kernels() reports
// from then on.
Kernels& chosen() {
    static Kernels k = cpuHasAvx2() ? Kernels::avx2 : Kernels::sse2;
    return k;
}

}  // namespace

Kernels kernels() { return chosen(); }

Kernels useKernels(Kernels wanted) {
    // A wish for AVX2 on a CPU without it becomes SSE2; any other wish is stored as given.
    chosen() = wanted == Kernels::avx2 && !cpuHasAvx2() ? Kernels::sse2 : wanted;
    return chosen();
}

namespace wide {

#if defined(SKYBOLT_WIDE)
namespace {

// The same arithmetic as the four-pixel kernels, in 256-bit registers (every
// step works within 128-bit halves, so pixels keep their places).
#define WIDE __attribute__((target("avx2"))) inline

// round(t / 255) for t <= 255 * 255: ((t + 128) * 257) >> 16 is exactly
// ((t + 128) + ((t + 128) >> 8)) >> 8, in two steps.
WIDE __m256i div255(__m256i t) {
    // The sum reaches at most 65025 + 128 = 65153, which fits 16 bits only when read as unsigned,
    // hence the unsigned high multiply. For t = 25600: (25728 * 257) >> 16 = 100.
    return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}
// Alphas (0..255, one per 32-bit lane) spread over the four 16-bit channels
// of the pixels that unpacklo / unpackhi take: one byte shuffle each.
WIDE __m256i spreadLow(__m256i a) {
    // An index of -1 writes a zero byte, so each alpha becomes a clean 16-bit number. Indices
    // count within each 128-bit half: this takes the alphas of pixels 0, 1, 4 and 5, and
    // spreadHigh those of 2, 3, 6 and 7, matching the unpacks.
    const __m256i lanes = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1,
                                           0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
    return _mm256_shuffle_epi8(a, lanes);
}
WIDE __m256i spreadHigh(__m256i a) {
    const __m256i lanes = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1,
                                           8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
    return _mm256_shuffle_epi8(a, lanes);
}
WIDE __m256i over8(__m256i dst, __m256i src, __m256i a) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    // With the source's alpha byte set to 255, the shared formula gives the alpha channel a + dst
    // * (255 - a) / 255, the usual coverage of one layer over another.
    src = _mm256_or_si256(src, _mm256_set1_epi32(int(0xff000000u)));
    const __m256i al = spreadLow(a), ah = spreadHigh(a);
    // The two weights add up to 255, so the sum stays within 65025 and cannot overflow its lane.
    // Source 200 over 100 with alpha 128 is 25600 + 12700 = 38300, which div255 makes 150.
    const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(src, zero), al),
                                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), _mm256_sub_epi16(full, al)));
    const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(src, zero), ah),
                                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), _mm256_sub_epi16(full, ah)));
    return _mm256_packus_epi16(div255(lo), div255(hi));
}
WIDE __m256i addOnto8(__m256i dst, __m256i src) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m256i a = _mm256_srli_epi32(src, 24);
    const __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), _mm256_sub_epi16(full, spreadLow(a)));
    const __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), _mm256_sub_epi16(full, spreadHigh(a)));
    // The byte add wraps, so no source channel may exceed its alpha; then the sum is at most a +
    // (255 - a) = 255. A channel of 100 with alpha 128 over 200 gives 100 + 100 = 200.
    return _mm256_add_epi8(src, _mm256_packus_epi16(div255(lo), div255(hi)));
}

// The constants of one blend, in registers.
struct Consts {
    // The opacity sits in 32-bit lanes to multiply alphas; tint and factors are laid out by 16-bit
    // channel to multiply unpacked texels.
    __m256i opacity, tint, factors;
};

WIDE Consts constsOf(const Params& p) {
    const short r = short(p.tintR), g = short(p.tintG), b = short(p.tintB), o = short(p.opacity);
    // The order r, g, b follows the bytes from the lowest up, so tintR scales a texel's lowest
    // byte whichever colour that holds. The tint leaves alpha alone (255), while factors scale it
    // by the opacity.
    return {_mm256_set1_epi32(int(p.opacity)),
            _mm256_setr_epi16(r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255),
            _mm256_setr_epi16(r, g, b, o, r, g, b, o, r, g, b, o, r, g, b, o)};
}

// Texels as the blend takes them (premultiplied ones coloured first).
template <Blend B>
WIDE __m256i texelsOf(__m256i t, const Consts& c) {
    // Alpha is scaled here along with the colours, so alphaOf must not apply the opacity to this
    // mode again.
    if constexpr (B == Blend::addOntoColoured) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), c.factors));
        const __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), c.factors));
        t = _mm256_packus_epi16(lo, hi);
    }
    return t;
}

// Each texel's alpha after the opacity.
template <Blend B>
WIDE __m256i alphaOf(__m256i t, const Consts& c) {
    __m256i a = _mm256_srli_epi32(t, 24);
    // The upper half of each 32-bit lane is zero and stays zero through div255, which the
    // whole-lane comparisons in blendAll rely on.
    if constexpr (B == Blend::faded || B == Blend::tinted) a = div255(_mm256_mullo_epi16(a, c.opacity));
    return a;
}

// Eight texels (from texelsOf, with alphas a) over eight pixels.
template <Blend B>
WIDE __m256i blended(__m256i d, __m256i t, __m256i a, const Consts& c) {
    if constexpr (B == Blend::addOnto || B == Blend::addOntoColoured) {
        // The argument a is not needed here: addOnto8 reads the alpha from the texel itself.
        return addOnto8(d, t);
    } else if constexpr (B == Blend::tinted) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), c.tint));
        const __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), c.tint));
        return over8(d, _mm256_packus_epi16(lo, hi), a);
    } else {
        return over8(d, t, a);
    }
}

// Blends all n pixels: eight at a time, the last few through masked loads and
// stores (the same arithmetic, so the same pixels).
template <Blend B>
__attribute__((target("avx2"))) int blendAll(uint32_t* dst, const uint32_t* texels, int n, const Params& p) {
    const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(255);
    const Consts c = constsOf(p);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i t = texelsOf<B>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i)), c);
        const __m256i a = alphaOf<B>(t, c);
        // The mask is -1 only when all eight alphas are zero. A premultiplied texel with alpha 0
        // has no colour either, so leaving dst untouched is also right for the adding modes.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;  // nothing shows
        // A tinted texel gets its colour only inside blended, so storing t here would lose the
        // tint. In the modes let through, t is already the final pixel once its alpha is 255.
        if constexpr (B != Blend::faded && B != Blend::tinted) {
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, opaque)) == -1) {
                _mm256_storeu_si256(out, t);  // nothing shows through
                continue;
            }
        }
        _mm256_storeu_si256(out, blended<B>(_mm256_loadu_si256(out), t, a, c));
    }
    if (i < n) {
        // With three pixels left, lanes 0 to 2 are set. Masked-out lanes load as zero and are not
        // stored, so neither buffer is touched past n.
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        int* out = reinterpret_cast<int*>(dst + i);
        const __m256i t = texelsOf<B>(_mm256_maskload_epi32(reinterpret_cast<const int*>(texels + i), lanes), c);
        const __m256i a = alphaOf<B>(t, c);
        _mm256_maskstore_epi32(out, lanes, blended<B>(_mm256_maskload_epi32(out, lanes), t, a, c));
    }
    return n;
}

// Eight pixels of a row enlarged (or drawn at its size) show texels among
// eight side by side: one load and a shuffle, where the row has them.
__attribute__((target("avx2"))) void gatherAll(uint32_t* texels, const uint32_t* line, int width, int64_t u,
                                               int64_t du, int n) {
    const __m256i lanes = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(int(du)));
    for (int i = 0; i < n; i += 8, u += 8 * du) {
        const int first = int(u >> 16), last = int((u + 7 * du) >> 16);
        // A negative du walks the row backwards, so the leftmost texel may be the last one.
        const int base = std::min(first, last);
        // Near the row's right end a load of eight would run past width, so these texels are
        // fetched one by one.
        if (base + 8 > width) {
            for (int k = 0; k < 8; ++k) texels[i + k] = line[(u + k * du) >> 16];
            continue;
        }
        // Indices relative to base must stay within 0 to 7, as the permute looks only at their low
        // three bits; |du| of at most 65536 ensures it. With u = 163840 (2.5 texels) and du =
        // 32768, the texels are 2, 3, 3, 4, 4, 5, 5, 6, base is 2 and the indices run 0, 1, 1, 2,
        // 2, 3, 3, 4.
        const __m256i at = _mm256_sub_epi32(_mm256_srli_epi32(_mm256_add_epi32(_mm256_set1_epi32(int(u)), lanes), 16),
                                            _mm256_set1_epi32(base));
        const __m256i row = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + base));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(texels + i), _mm256_permutevar8x32_epi32(row, at));
    }
}

// Eight texels a step by the CPU's gather, from positions in 32-bit lanes.
__attribute__((target("avx2"))) void gatherAny(uint32_t* texels, const uint32_t* pixels, int width,
                                               const Bounds& b, int64_t u, int64_t v, int64_t du, int64_t dv, int n) {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneU = _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(du)));
    const __m256i laneV = _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(dv)));
    const __m256i x0 = _mm256_set1_epi32(b.x0), x1 = _mm256_set1_epi32(b.x1);
    const __m256i y0 = _mm256_set1_epi32(b.y0), y1 = _mm256_set1_epi32(b.y1);
    const __m256i stride = _mm256_set1_epi32(width);
    for (int i = 0; i < n; i += 8, u += 8 * du, v += 8 * dv) {
        // The arithmetic shift keeps the sign, so a position just left of the picture becomes
        // column -1 and is then clamped to x0, rather than turning into a huge column.
        __m256i x = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(int(u)), laneU), 16);
        __m256i y = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(int(v)), laneV), 16);
        x = _mm256_min_epi32(_mm256_max_epi32(x, x0), x1);
        y = _mm256_min_epi32(_mm256_max_epi32(y, y0), y1);
        // Clamping comes before this step so that each index names a texel within the bounds. The
        // index is a signed 32-bit texel count, which the gather scales by four bytes.
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(y, stride), x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(texels + i),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), at, 4));
    }
}

#undef WIDE

}  // namespace

int blend(Blend mode, uint32_t* dst, const uint32_t* texels, int n, const Params& p) {
    // The mode is settled once per call and becomes a template argument, so the pixel loop holds
    // no test of it.
    switch (mode) {
    case Blend::over: return blendAll<Blend::over>(dst, texels, n, p);
    case Blend::faded: return blendAll<Blend::faded>(dst, texels, n, p);
    case Blend::tinted: return blendAll<Blend::tinted>(dst, texels, n, p);
    case Blend::addOnto: return blendAll<Blend::addOnto>(dst, texels, n, p);
    case Blend::addOntoColoured: return blendAll<Blend::addOntoColoured>(dst, texels, n, p);
    }
    return 0;
}
bool gatherLevel(uint32_t* texels, const uint32_t* line, int width, int64_t u, int64_t du, int n) {
    // This asks the CPU rather than kernels(), so choosing SSE2 through useKernels does not by
    // itself turn the gathers off.
    if (!cpuHasAvx2()) return false;
    gatherAll(texels, line, width, u, du, n);
    return true;
}
bool gatherFree(uint32_t* texels, const uint32_t* pixels, int width, const Bounds& bounds, int64_t u, int64_t v,
                int64_t du, int64_t dv, int n) {
    if (!cpuHasAvx2()) return false;
    gatherAny(texels, pixels, width, bounds, u, v, du, dv, n);
    return true;
}
#else
// Zero and false tell the caller that no pixel was done and its buffers are unchanged.
int blend(Blend, uint32_t*, const uint32_t*, int, const Params&) { return 0; }
bool gatherLevel(uint32_t*, const uint32_t*, int, int64_t, int64_t, int) { return false; }
bool gatherFree(uint32_t*, const uint32_t*, int, const Bounds&, int64_t, int64_t, int64_t, int64_t, int) {
    return false;
}
#endif

bool lanesFit(int64_t u, int64_t v, int64_t du, int64_t dv, int n) {
    // Every position, and eight steps of one lane, within a signed 32-bit lane.
    constexpr int64_t kLimit = int64_t(1) << 30, kStep = int64_t(1) << 27;
    auto within = [&](int64_t at) { return at > -kLimit && at < kLimit; };
    // Positions change linearly, so checking both ends covers all between. Seven further steps, as
    // in a group rounded up to eight, add less than 7 * 2^27, and 2^30 + 7 * 2^27 = 2013265920 is
    // still below 2^31.
    const int64_t last = int64_t(n - 1);
    return du > -kStep && du < kStep && dv > -kStep && dv < kStep && within(u) && within(v) &&
           within(u + du * last) && within(v + dv * last);
}

}  // namespace wide

}  // namespace engine::raster
