#include "engine/render/RasterSmoothWide.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SKYBOLT_SMOOTH_WIDE 1
#endif

namespace engine::raster::smooth::wide {

#if defined(SKYBOLT_SMOOTH_WIDE)
namespace {

constexpr int64_t kLaneLimit = int64_t(1) << 29;  // positions and steps well inside 32-bit lanes

// Whether positions a + d * k for k in [0, n) and eight steps of d fit the lanes.
bool fits(int64_t a, int64_t d, int n) {
    if (d <= -kLaneLimit || d >= kLaneLimit) return false;
    const int64_t last = a + d * (n - 1);
    return a > -kLaneLimit && a < kLaneLimit && last > -kLaneLimit && last < kLaneLimit;
}

// Whether positions a + d * k for k in [0, n) all lie in [0, last], so need no clamping.
bool inside(int64_t a, int64_t d, int n, int64_t last) {
    const int64_t end = a + d * (n - 1);
    return std::min(a, end) >= 0 && std::max(a, end) <= last;
}

// A picture small enough that its texel positions and indices fit the lanes.
bool fitsLanes(int width, int height) {
    return width < (1 << 14) && height < (1 << 14) && int64_t(width) * int64_t(height) < kLaneLimit;
}

#define WIDE __attribute__((target("avx2"))) inline

// (a * (256 - f) + b * f + 128) >> 8 in each 16-bit lane, with f given as f << 7:
// a + round-half-up((b - a) * f / 256), which is the same sum.
WIDE __m256i lerp16(__m256i a, __m256i b, __m256i f7) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), f7));
}

// The weights (as f << 7) for each channel of the pixels that unpacking the
// low and the high bytes of each 128-bit half puts in 16-bit lanes.
struct Weights {
    __m256i low, high;
};

// From clamped positions (1/65536 texel, one a 32-bit lane): their fractions,
// the second byte of each, moved into the high byte of every lane of their
// pixel's channels.
WIDE Weights fractions(__m256i at) {
    const __m256i low = _mm256_setr_epi8(-1, 1, -1, 1, -1, 1, -1, 1, -1, 5, -1, 5, -1, 5, -1, 5, -1, 1, -1, 1, -1, 1,
                                         -1, 1, -1, 5, -1, 5, -1, 5, -1, 5);
    const __m256i high = _mm256_setr_epi8(-1, 9, -1, 9, -1, 9, -1, 9, -1, 13, -1, 13, -1, 13, -1, 13, -1, 9, -1, 9, -1,
                                          9, -1, 9, -1, 13, -1, 13, -1, 13, -1, 13);
    return {_mm256_srli_epi16(_mm256_shuffle_epi8(at, low), 1), _mm256_srli_epi16(_mm256_shuffle_epi8(at, high), 1)};
}

WIDE Weights everywhere(uint32_t f) {
    const __m256i w = _mm256_set1_epi16(short(f << 7));
    return {w, w};
}

WIDE __m256i lerp8(__m256i a, __m256i b, const Weights& f) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = lerp16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), f.low);
    const __m256i hi = lerp16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), f.high);
    return _mm256_packus_epi16(lo, hi);
}

// Rows blended across by fx, then the two blends down by fy, as the plain route
// rounds them (the across blends stay in 16-bit lanes between the steps).
WIDE __m256i bilinear(__m256i p00, __m256i p01, __m256i p10, __m256i p11, const Weights& fx, const Weights& fy) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = lerp16(lerp16(_mm256_unpacklo_epi8(p00, zero), _mm256_unpacklo_epi8(p01, zero), fx.low),
                              lerp16(_mm256_unpacklo_epi8(p10, zero), _mm256_unpacklo_epi8(p11, zero), fx.low), fy.low);
    const __m256i hi =
        lerp16(lerp16(_mm256_unpackhi_epi8(p00, zero), _mm256_unpackhi_epi8(p01, zero), fx.high),
               lerp16(_mm256_unpackhi_epi8(p10, zero), _mm256_unpackhi_epi8(p11, zero), fx.high), fy.high);
    return _mm256_packus_epi16(lo, hi);
}

// round(c * f / 255) in each 16-bit lane: for products up to 255 * 255 that is ((c * f + 128) * 257) >> 16.
WIDE __m256i times255(__m256i channels, __m256i factors) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(channels, factors), _mm256_set1_epi16(128)),
                              _mm256_set1_epi16(257));
}

WIDE __m256i lanesFrom(int64_t at, int64_t step) {
    return _mm256_add_epi32(_mm256_set1_epi32(int(at)), _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                                           _mm256_set1_epi32(int(step))));
}

WIDE __m256i clampLanes(__m256i at, __m256i last) {
    return _mm256_min_epi32(_mm256_max_epi32(at, _mm256_setzero_si256()), last);
}

WIDE bool transparent(__m256i a) { return _mm256_testz_si256(a, a); }

// The first `left` of eight lanes (all eight when `left` is eight or more): a
// run's last pixels are done by masked loads and stores, never beyond its end.
WIDE __m256i firstLanes(int left) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
WIDE __m256i take(const uint32_t* from, int left) {
    if (left >= 8) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(from), firstLanes(left));
}
WIDE void put(uint32_t* to, __m256i value, int left) {
    if (left >= 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
    else
        _mm256_maskstore_epi32(reinterpret_cast<int*>(to), firstLanes(left), value);
}

// Each pixel's two texels side by side, one 64-bit load a row, for pixels
// (j, k | l, m): the 32-bit lanes of each half hold the left and right texel of
// two pixels.
WIDE __m256i pairs(const uint32_t* row, const uint32_t* at, int j, int k, int l, int m) {
    auto two = [&](int a, int b) {
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at[a]));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(row + at[b])));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(two(j, k)), two(l, m), 1);
}
WIDE __m256i lefts(__m256i a, __m256i b) {
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
}
WIDE __m256i rights(__m256i a, __m256i b) {
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

// Clamped: whether any pixel of the run may fall outside the picture.
template <bool Clamped>
WIDE void sampleAll(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv) {
    const int width = s.width;
    const __m256i uLast = _mm256_set1_epi32(int(lastPosition(s.width))),
                  vLast = _mm256_set1_epi32(int(lastPosition(s.height)));
    const __m256i uStep = _mm256_set1_epi32(int(8 * du)), vStep = _mm256_set1_epi32(int(8 * dv));
    const __m256i rowAndColumn = _mm256_set1_epi32(width | 1 << 16);
    const uint32_t* const below = s.pixels + width;
    alignas(32) uint32_t at[8];
    __m256i uu = lanesFrom(u, du), vv = lanesFrom(v, dv);
    for (int i = 0; i < n; i += 8, uu = _mm256_add_epi32(uu, uStep), vv = _mm256_add_epi32(vv, vStep)) {
        // Lanes past the run's end are clamped, so they too read inside the picture.
        const bool clamped = Clamped || n - i < 8;
        const __m256i cu = clamped ? clampLanes(uu, uLast) : uu, cv = clamped ? clampLanes(vv, vLast) : vv;
        // Each lane's texel row (low half) times the stride plus its column (high half).
        _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                           _mm256_madd_epi16(_mm256_blend_epi16(_mm256_srli_epi32(cv, 16), cu, 0xaa), rowAndColumn));
        // Pixels (0, 1 | 4, 5) and (2, 3 | 6, 7), so that their left and right
        // texels part into the lanes of pixels 0 to 7.
        const __m256i t0 = pairs(s.pixels, at, 0, 1, 4, 5), t1 = pairs(s.pixels, at, 2, 3, 6, 7);
        const __m256i b0 = pairs(below, at, 0, 1, 4, 5), b1 = pairs(below, at, 2, 3, 6, 7);
        const bool empty = transparent(_mm256_or_si256(_mm256_or_si256(t0, t1), _mm256_or_si256(b0, b1)));
        put(out + i,
            empty
                ? _mm256_setzero_si256()
                : bilinear(lefts(t0, t1), rights(t0, t1), lefts(b0, b1), rights(b0, b1), fractions(cu), fractions(cv)),
            n - i);
    }
}

WIDE void blendAll(uint32_t* scratch, const uint32_t* top, const uint32_t* bottom, int from, int n, uint32_t fy,
                   int& shownFirst, int& shownLast) {
    const Weights f = everywhere(fy);
    const __m256i zero = _mm256_setzero_si256();
    for (int x = from; x < from + n; x += 8) {
        const int left = from + n - x;
        const __m256i a = take(top + x, left), b = take(bottom + x, left);
        if (transparent(_mm256_or_si256(a, b))) {
            put(scratch + x, a, left);
            continue;
        }
        const __m256i t = lerp8(a, b, f);
        put(scratch + x, t, left);
        const unsigned valid = left >= 8 ? 0xffu : (1u << left) - 1u;
        const unsigned shown = ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(t, zero)))) & valid;
        if (shown == 0) continue;
        if (shownFirst > x + __builtin_ctz(shown)) shownFirst = x + __builtin_ctz(shown);
        shownLast = x + 31 - __builtin_clz(shown);
    }
}

WIDE void sampleRowAll(uint32_t* out, int n, const uint32_t* row, int width, int64_t at, int64_t du) {
    const int64_t lastAt = lastPosition(width);
    const __m256i last = _mm256_set1_epi32(int(lastAt)), step = _mm256_set1_epi32(int(8 * du));
    // Enlarged (or at its size), eight pixels show texels among nine side by
    // side: two loads and two shuffles, where the row has them.
    const bool enlarged = du >= -65536 && du <= 65536;
    alignas(32) uint32_t x[8];
    __m256i pos = lanesFrom(at, du);
    for (int i = 0; i < n; i += 8, pos = _mm256_add_epi32(pos, step)) {
        const __m256i c = clampLanes(pos, last), texel = _mm256_srli_epi32(c, 16);
        __m256i left, right;
        const int64_t ends[2] = {std::clamp<int64_t>(at + du * i, 0, lastAt) >> 16,
                                 std::clamp<int64_t>(at + du * (i + 7), 0, lastAt) >> 16};
        const int base = int(std::min(ends[0], ends[1]));
        if (enlarged && base + 9 <= width) {
            const __m256i within = _mm256_sub_epi32(texel, _mm256_set1_epi32(base));
            left = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base)), within);
            right = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 1)),
                                                within);
        } else {
            _mm256_store_si256(reinterpret_cast<__m256i*>(x), texel);
            const __m256i p0 = pairs(row, x, 0, 1, 4, 5), p1 = pairs(row, x, 2, 3, 6, 7);
            left = lefts(p0, p1);
            right = rights(p0, p1);
        }
        put(out + i, transparent(_mm256_or_si256(left, right)) ? _mm256_setzero_si256() : lerp8(left, right, fractions(c)),
            n - i);
    }
}

WIDE void colourAll(uint32_t* texels, int n, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t opacity) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i factors = _mm256_setr_epi16(short(fr), short(fg), short(fb), short(opacity), short(fr), short(fg),
                                              short(fb), short(opacity), short(fr), short(fg), short(fb),
                                              short(opacity), short(fr), short(fg), short(fb), short(opacity));
    for (int i = 0; i < n; i += 8) {
        const __m256i t = take(texels + i, n - i);
        put(texels + i,
            _mm256_packus_epi16(times255(_mm256_unpacklo_epi8(t, zero), factors),
                                times255(_mm256_unpackhi_epi8(t, zero), factors)),
            n - i);
    }
}

}  // namespace

// Compiled for AVX2 as a whole, so the kernels inline into them.
#define KERNEL __attribute__((target("avx2")))

KERNEL int sample(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv) {
    const int lanes = (n + 7) & ~7;
    if (n <= 0 || !fitsLanes(s.width, s.height) || !fits(u, du, lanes) || !fits(v, dv, lanes)) return 0;
    if (inside(u, du, n, lastPosition(s.width)) && inside(v, dv, n, lastPosition(s.height)))
        sampleAll<false>(out, n, s, u, v, du, dv);
    else
        sampleAll<true>(out, n, s, u, v, du, dv);
    return n;
}

KERNEL int blendRows(uint32_t* scratch, const uint32_t* top, const uint32_t* bottom, int from, int n, uint32_t fy,
                     int& shownFirst, int& shownLast) {
    if (n > 0) blendAll(scratch, top, bottom, from, n, fy, shownFirst, shownLast);
    return std::max(n, 0);
}

KERNEL int sampleRow(uint32_t* out, int n, const uint32_t* row, int width, int64_t at, int64_t du) {
    if (n <= 0 || !fitsLanes(width, 1) || !fits(at, du, (n + 7) & ~7)) return 0;
    sampleRowAll(out, n, row, width, at, du);
    return n;
}

KERNEL int colour(uint32_t* texels, int n, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t opacity) {
    if (n > 0) colourAll(texels, n, fr, fg, fb, opacity);
    return std::max(n, 0);
}

#undef KERNEL
#undef WIDE
#else
int sample(uint32_t*, int, const Source&, int64_t, int64_t, int64_t, int64_t) { return 0; }
int blendRows(uint32_t*, const uint32_t*, const uint32_t*, int, int, uint32_t, int&, int&) { return 0; }
int sampleRow(uint32_t*, int, const uint32_t*, int, int64_t, int64_t) { return 0; }
int colour(uint32_t*, int, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
#endif

}  // namespace engine::raster::smooth::wide
