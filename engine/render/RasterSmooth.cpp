/*
 * Samples textures bilinearly in 16.16 fixed point and multiplies texels by a colour. sample()
 * follows any straight line through the texture; sampleLevel() takes a line of constant v,
 * blending its two rows into scratch and then stepping across the result. The work passes from the
 * widest route available to the narrower ones, with the index where the last one stopped, and a
 * plain loop finishes the rest. The four-pixel and plain routes do the same integer sums, so a
 * change to the rounding of one must be made in the other.
 */
#include "engine/render/RasterSmooth.h"

#include <algorithm>

#include "engine/render/RasterSmoothWide.h"
#include "engine/render/RasterWide.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster::smooth {

namespace {

constexpr int64_t kHalf = 32768;  // half a texel: samples are taken between texel centres

// (a * (256 - f) + b * f) / 256, rounded, for the two byte lanes of 0x00ff00ff masks.
inline uint32_t lerpLanes(uint32_t a, uint32_t b, uint32_t f) {
    // The largest sum in a 16-bit lane is 255 * 256 + 128 = 65408, so nothing carries into its
    // neighbour. 10 and 20 with f = 128 give 3968 >> 8 = 15.
    return ((a * (256u - f) + b * f + 0x00800080u) >> 8) & 0x00ff00ffu;
}

inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    // A shortcut that changes no result: equal bytes give (a * 256 + 128) >> 8 = a whatever the
    // weight.
    if (a == b) return a;
    return lerpLanes(a & 0x00ff00ffu, b & 0x00ff00ffu, f) | lerpLanes((a >> 8) & 0x00ff00ffu, (b >> 8) & 0x00ff00ffu, f) << 8;
}

// Clamps a texel-centre position so that it and the next texel lie inside `size`.
inline int64_t clampPosition(int64_t at, int size) { return std::clamp<int64_t>(at, 0, lastPosition(size)); }

inline uint32_t mul255(uint32_t x, uint32_t y) {
    // x * y / 255 rounded, for x and y up to 255: two full bytes give t = 65153, then (65153 +
    // 254) >> 8 = 255, so a factor of 255 leaves a byte as it is.
    const uint32_t t = x * y + 128u;
    return (t + (t >> 8)) >> 8;
}

#if defined(__SSE2__)
// lerp() for four pixels, each channel in a 16-bit lane: the same sums, so the same bytes.
inline __m128i spread(__m128i f, bool high) {
    // A weight is below 256 and so sits in the low half of its 32-bit lane; doubling the lane and
    // copying the low half up gives a pixel's four channels the same weight.
    const __m128i p = high ? _mm_unpackhi_epi32(f, f) : _mm_unpacklo_epi32(f, f);
    return _mm_or_si128(p, _mm_slli_epi32(p, 16));
}
inline __m128i lerp4(__m128i a, __m128i b, __m128i f) {
    const __m128i zero = _mm_setzero_si128(), whole = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
    const __m128i fl = spread(f, false), fh = spread(f, true);
    const __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(whole, fl)),
                                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), fl)),
                                     half);
    const __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(whole, fh)),
                                                   _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fh)),
                                     half);
    // Sums reach 65408, past the signed range but within 16 bits, so the shift must be the logical
    // one; after it the values are at most 255 and the pack saturates nothing.
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}
inline __m128i four(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return _mm_setr_epi32(int(a), int(b), int(c), int(d));
}
// round(t / 255) in each 16-bit lane, as mul255() does.
inline __m128i div255(__m128i t) {
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif


// Every function runs eight pixels at a time where kernels() is AVX2, then four
// where the build has SSE2, then one by one; only the last when plainOnly.
bool plainOnly = false;

bool wideKernels() { return kernels() == Kernels::avx2; }

// Each route's part of the three functions below: it starts at pixel `i` (or
// texel `x`) and returns where it stopped.

int samplePlain(uint32_t* out, int i, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv) {
    const size_t width = size_t(s.width);
    // Starting from u + du * i lands exactly where i single steps would, so this loop can go on
    // where a wider route stopped.
    for (u += du * i, v += dv * i; i < n; ++i, u += du, v += dv) {
        const int64_t cu = clampPosition(u, s.width), cv = clampPosition(v, s.height);
        const uint32_t* p = s.pixels + size_t(cv >> 16) * width + size_t(cu >> 16);
        // The bits from 16 up pick the texel and the eight below them are the weight: 0x2c000 is
        // texel 2 with weight 192, three quarters of the way to texel 3.
        const uint32_t fx = uint32_t(cu >> 8) & 0xffu, fy = uint32_t(cv >> 8) & 0xffu;
        out[i] = lerp(lerp(p[0], p[1], fx), lerp(p[width], p[width + 1], fx), fy);
    }
    return i;
}

int blendRowsPlain(uint32_t* scratch, const uint32_t* top, const uint32_t* bottom, int x, int to, uint32_t fy,
                   int& shownFirst, int& shownLast) {
    for (; x <= to; ++x) {
        const uint32_t t = lerp(top[x], bottom[x], fy);
        scratch[x] = t;
        if (t != 0u) {
            // A wider route may already have found an earlier texel, hence the minimum; x only
            // grows, so the last one found simply replaces the one before.
            shownFirst = std::min(shownFirst, x);
            shownLast = x;
        }
    }
    return x;
}

int sampleRowPlain(uint32_t* out, int i, int n, const uint32_t* row, int width, int64_t at, int64_t du) {
    for (at += du * i; i < n; ++i, at += du) {
        const int64_t c = clampPosition(at, width);
        const size_t x = size_t(c >> 16);
        out[i] = lerp(row[x], row[x + 1], uint32_t(c >> 8) & 0xffu);
    }
    return i;
}

int colourPlain(uint32_t* texels, int i, int n, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t opacity) {
    for (; i < n; ++i) {
        const uint32_t t = texels[i];
        texels[i] = mul255(t & 0xffu, fr) | mul255((t >> 8) & 0xffu, fg) << 8 | mul255((t >> 16) & 0xffu, fb) << 16 |
                    mul255(t >> 24, opacity) << 24;
    }
    return i;
}

#if defined(__SSE2__)
int sampleFour(uint32_t* out, int i, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv) {
    const size_t width = size_t(s.width);
    auto weight = [](int64_t a) { return uint32_t(a >> 8) & 0xffu; };
    for (u += du * i, v += dv * i; i + 4 <= n; i += 4, u += 4 * du, v += 4 * dv) {
        // Clamped one at a time, since some of the four may lie past an edge while the others do
        // not.
        const int64_t u0 = clampPosition(u, s.width), u1 = clampPosition(u + du, s.width);
        const int64_t u2 = clampPosition(u + 2 * du, s.width), u3 = clampPosition(u + 3 * du, s.width);
        const int64_t v0 = clampPosition(v, s.height), v1 = clampPosition(v + dv, s.height);
        const int64_t v2 = clampPosition(v + 2 * dv, s.height), v3 = clampPosition(v + 3 * dv, s.height);
        const uint32_t* p0 = s.pixels + size_t(v0 >> 16) * width + size_t(u0 >> 16);
        const uint32_t* p1 = s.pixels + size_t(v1 >> 16) * width + size_t(u1 >> 16);
        const uint32_t* p2 = s.pixels + size_t(v2 >> 16) * width + size_t(u2 >> 16);
        const uint32_t* p3 = s.pixels + size_t(v3 >> 16) * width + size_t(u3 >> 16);
        const __m128i wx = four(weight(u0), weight(u1), weight(u2), weight(u3));
        const __m128i top = lerp4(four(p0[0], p1[0], p2[0], p3[0]), four(p0[1], p1[1], p2[1], p3[1]), wx);
        const __m128i bottom = lerp4(four(p0[width], p1[width], p2[width], p3[width]),
                                     four(p0[width + 1], p1[width + 1], p2[width + 1], p3[width + 1]), wx);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         lerp4(top, bottom, four(weight(v0), weight(v1), weight(v2), weight(v3))));
    }
    return i;
}

int blendRowsFour(uint32_t* scratch, const uint32_t* top, const uint32_t* bottom, int x, int to, uint32_t fy,
                  int& shownFirst, int& shownLast) {
    const __m128i weight = _mm_set1_epi32(int(fy)), zero = _mm_setzero_si128();
    // `to` is included: with x = 3 and to = 9 this does 3 to 6 and leaves 7 to 9 to the plain
    // loop.
    for (; x + 4 <= to + 1; x += 4) {
        const __m128i t = lerp4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x)), weight);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(scratch + x), t);
        // One bit per pixel, set where its four channels are zero; 0xf means that none of the four
        // shows and both bounds stay.
        const int empty = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(t, zero)));
        if (empty == 0xf) continue;
        for (int k = 0; k < 4; ++k)
            if (!(empty & (1 << k))) {
                shownFirst = std::min(shownFirst, x + k);
                shownLast = x + k;
            }
    }
    return x;
}

int sampleRowFour(uint32_t* out, int i, int n, const uint32_t* row, int width, int64_t at, int64_t du) {
    for (at += du * i; i + 4 <= n; i += 4, at += 4 * du) {
        const int64_t c0 = clampPosition(at, width), c1 = clampPosition(at + du, width);
        const int64_t c2 = clampPosition(at + 2 * du, width), c3 = clampPosition(at + 3 * du, width);
        const uint32_t* p0 = row + (c0 >> 16);
        const uint32_t* p1 = row + (c1 >> 16);
        const uint32_t* p2 = row + (c2 >> 16);
        const uint32_t* p3 = row + (c3 >> 16);
        const __m128i f = four(uint32_t(c0 >> 8) & 0xffu, uint32_t(c1 >> 8) & 0xffu, uint32_t(c2 >> 8) & 0xffu,
                               uint32_t(c3 >> 8) & 0xffu);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         lerp4(four(p0[0], p1[0], p2[0], p3[0]), four(p0[1], p1[1], p2[1], p3[1]), f));
    }
    return i;
}

int colourFour(uint32_t* texels, int i, int n, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t opacity) {
    const __m128i zero = _mm_setzero_si128();
    // The factors follow the byte order of a texel, red lowest, and are repeated for the two
    // pixels in a register.
    const __m128i factors = _mm_setr_epi16(short(fr), short(fg), short(fb), short(opacity), short(fr), short(fg),
                                           short(fb), short(opacity));
    for (; i + 4 <= n; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(texels + i);
        const __m128i t = _mm_loadu_si128(at);
        const __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), factors));
        const __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), factors));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
    return i;
}
#else
// Without SSE2 these return the start unchanged, so the plain loops take over from there.
int sampleFour(uint32_t*, int i, int, const Source&, int64_t, int64_t, int64_t, int64_t) { return i; }
int blendRowsFour(uint32_t*, const uint32_t*, const uint32_t*, int x, int, uint32_t, int&, int&) { return x; }
int sampleRowFour(uint32_t*, int i, int, const uint32_t*, int, int64_t, int64_t) { return i; }
int colourFour(uint32_t*, int i, int, uint32_t, uint32_t, uint32_t, uint32_t) { return i; }
#endif

}  // namespace

void usePlainRoute(bool plain) { plainOnly = plain; }

void sample(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv) {
    // Moves from texel edges to centres: 2.5 texels becomes 2.0, so sampling at the middle of
    // texel 2 gives that texel unblended.
    u -= kHalf;
    v -= kHalf;
    int i = 0;
    if (!plainOnly) {
        if (wideKernels()) i = wide::sample(out, n, s, u, v, du, dv);
        if (i < n) i = sampleFour(out, i, n, s, u, v, du, dv);
    }
    if (i < n) samplePlain(out, i, n, s, u, v, du, dv);
}

// v is the same for the whole run, so the vertical blend comes first and is done once per texel.
// sample() blends across first, and the two can round differently: a channel of 0, 2 above 0, 0
// with fx = 64 and fy = 128 gives 1 there and 0 here.
Run sampleLevel(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, uint32_t* scratch) {
    u -= kHalf;
    const int64_t cv = clampPosition(v - kHalf, s.height);
    const uint32_t fy = uint32_t(cv >> 8) & 0xffu;
    const uint32_t* top = s.pixels + size_t(cv >> 16) * size_t(s.width);
    const uint32_t* bottom = top + s.width;
    // The two rows blended once over the texels the run reaches.
    const int64_t ends[2] = {clampPosition(u, s.width) >> 16, clampPosition(u + du * (n - 1), s.width) >> 16};
    // du may be negative, so either end can be the leftmost; the extra one is the right-hand
    // neighbour that the last texel blends with. scratch is indexed by these columns, so it may
    // need room for a whole texture row.
    const int from = int(std::min(ends[0], ends[1])), to = int(std::max(ends[0], ends[1])) + 1;
    // The bounds start crossed and stay so when no texel shows, which is the test for an empty run
    // below.
    int shownFirst = to + 1, shownLast = from - 1;
    int x = from;
    if (!plainOnly) {
        if (wideKernels()) x += wide::blendRows(scratch, top, bottom, from, to + 1 - from, fy, shownFirst, shownLast);
        if (x <= to) x = blendRowsFour(scratch, top, bottom, x, to, fy, shownFirst, shownLast);
    }
    if (x <= to) blendRowsPlain(scratch, top, bottom, x, to, fy, shownFirst, shownLast);
    Run run{0, 0};
    if (shownFirst > shownLast) return run;
    // Pixels whose two texels are both transparent are left out at either end.
    auto shows = [&](int i) {
        const int x = int(clampPosition(u + du * i, s.width) >> 16);
        // A pixel reads texels x and x + 1, so with 5 to 7 showing it is kept for x from 4 to 7.
        return x + 1 >= shownFirst && x <= shownLast;
    };
    int first = 0, last = n;
    while (first < last && !shows(first)) ++first;
    while (last > first && !shows(last - 1)) --last;
    // The kept pixels are written from out[0] on, so out[0] is pixel `first` of the run, not pixel
    // 0. Transparent pixels between the two ends are still written.
    const int64_t at = u + du * first;
    const int count = last - first;
    int i = 0;
    if (!plainOnly) {
        if (wideKernels()) i = wide::sampleRow(out, count, scratch, s.width, at, du);
        if (i < count) i = sampleRowFour(out, i, count, scratch, s.width, at, du);
    }
    if (i < count) sampleRowPlain(out, i, count, scratch, s.width, at, du);
    run.first = first;
    run.last = last;
    return run;
}

void colour(uint32_t* texels, int n, uint32_t r, uint32_t g, uint32_t b, uint32_t opacity) {
    // On premultiplied texels opacity has to scale the colours as well as the alpha: red 200 at
    // opacity 128 makes fr = 100, and an opaque texel of full red becomes red 100, alpha 128.
    const uint32_t fr = mul255(r, opacity), fg = mul255(g, opacity), fb = mul255(b, opacity);
    int i = 0;
    if (!plainOnly) {
        if (wideKernels()) i = wide::colour(texels, n, fr, fg, fb, opacity);
        if (i < n) i = colourFour(texels, i, n, fr, fg, fb, opacity);
    }
    if (i < n) colourPlain(texels, i, n, fr, fg, fb, opacity);
}

}  // namespace engine::raster::smooth
