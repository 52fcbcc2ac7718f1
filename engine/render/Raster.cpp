#include "engine/render/Raster.h"

#include "engine/render/RasterSmooth.h"
#include "engine/render/RasterWide.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {

namespace {

constexpr int kSubpixels = 256;         // corner positions snap to 1/256 pixel
constexpr float kFarthest = 32768.f;    // pixels: keeps every edge product exact in a double
constexpr double kFixed = 65536.0;      // texel positions step in 1/65536 texel
constexpr double kFixedLimit = 1e12;    // far beyond any picture, far below overflow
constexpr int64_t kReferenceReach = 4096;  // rows: the steps' rounding stays below 1/16 texel
constexpr int kClampedEnd = 8;  // pixels at either end of a row looked at for falling outside the texels

// round(x * y / 255) for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128u;
    return (t + (t >> 8)) >> 8;
}

// Halves each 16-bit lane of (value * 255) back to a byte, rounded, for two
// lanes at once (R and B, or G and A).
inline uint32_t lanes255(uint32_t t) {
    t += 0x00800080u;
    return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// `src` (straight colour) at alpha `a` over `dst`; the result's alpha is
// a + dstA * (1 - a), as a blended window would give.
inline uint32_t over(uint32_t dst, uint32_t src, uint32_t a) {
    const uint32_t s = src | 0xff000000u;
    const uint32_t ia = 255u - a;
    const uint32_t rb = lanes255((s & 0x00ff00ffu) * a + (dst & 0x00ff00ffu) * ia);
    const uint32_t ga = lanes255(((s >> 8) & 0x00ff00ffu) * a + ((dst >> 8) & 0x00ff00ffu) * ia);
    return rb | (ga << 8);
}

// A premultiplied `src` added onto what `dst` still shows through it.
inline uint32_t addOnto(uint32_t dst, uint32_t src) {
    const uint32_t ia = 255u - (src >> 24);
    const uint32_t rb = lanes255((dst & 0x00ff00ffu) * ia);
    const uint32_t ga = lanes255(((dst >> 8) & 0x00ff00ffu) * ia);
    return src + (rb | (ga << 8));  // no carry: each channel stays within its alpha
}

enum class Shade {
    copy,     // opaque texels, no tint: stored as they are
    over,     // texels blended by their own alpha
    faded,    // ... times the opacity
    tinted,   // colours times the tint, alpha times the opacity
    addOnto,  // premultiplied texels
};

// How texel positions move along a row: only across the picture (an upright
// picture), only down it (a quarter turn), or both.
enum class Walk { level, column, free };

// The texels of the last few enlarged upright rows drawn: the rows below them
// that show the same texel row from the same position take them again. A few
// are kept, since a row drawn only over its runs (a ring's two sides) is
// several pieces. Valid only within one polygon (the picture cannot change
// meanwhile).
struct LevelRows {
    static constexpr int kKept = 4;
    struct Kept {
        const uint32_t* line = nullptr;
        int64_t u = 0, du = 0;
        int n = 0;
        std::vector<uint32_t> texels;
    };
    Kept kept[kKept];
    int next = 0;  // the slot taken by the next row not kept

    void forget() {
        for (Kept& k : kept) k.line = nullptr;
    }
    const uint32_t* expanded(const uint32_t* from, int width, int64_t at, int64_t step, int count) {
        for (Kept& k : kept)
            if (k.line == from && k.u == at && k.du == step && k.n == count) return k.texels.data();
        Kept& k = kept[next];
        next = (next + 1) % kKept;
        if (k.texels.size() < size_t(count)) k.texels.resize(size_t(count));
        uint32_t* const texels = k.texels.data();
        const int eights = count & ~7;
        int i = eights && wide::gatherLevel(texels, from, width, at, step, eights) ? eights : 0;
        for (; i < count; ++i) texels[i] = from[(at + step * i) >> 16];
        k.line = from, k.u = at, k.du = step, k.n = count;
        return texels;
    }
};

struct Sampler {
    const uint32_t* pixels;
    int width;
    int x0, x1, y0, y1;  // inclusive texel bounds
    uint32_t tintR, tintG, tintB, opacity;
    LevelRows* rows = nullptr;  // where enlarged upright rows keep their texels

    bool inside(int64_t u, int64_t v) const {
        const int64_t x = u >> 16, y = v >> 16;
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    }
};

// One pixel, the plain way (the ends of rows too short for four at once).
template <Shade S>
inline void shade(uint32_t& dst, uint32_t texel, const Sampler& s) {
    if constexpr (S == Shade::copy) {
        dst = texel;
    } else if constexpr (S == Shade::over) {
        const uint32_t a = texel >> 24;
        if (a == 255u)
            dst = texel;
        else if (a != 0u)
            dst = over(dst, texel, a);
    } else if constexpr (S == Shade::faded) {
        const uint32_t a = mul255(texel >> 24, s.opacity);
        if (a != 0u) dst = over(dst, texel, a);
    } else if constexpr (S == Shade::tinted) {
        const uint32_t a = mul255(texel >> 24, s.opacity);
        if (a == 0u) return;
        const uint32_t tinted = mul255(texel & 0xffu, s.tintR) | mul255((texel >> 8) & 0xffu, s.tintG) << 8 |
                                mul255((texel >> 16) & 0xffu, s.tintB) << 16;
        dst = over(dst, tinted, a);
    } else {
        if (texel >> 24 == 255u)
            dst = texel;
        else if (texel != 0u)
            dst = addOnto(dst, texel);
    }
}

#if defined(__SSE2__)
// Four pixels at once, each channel in a 16-bit lane.

// round(t / 255) in each 16-bit lane, for t <= 255 * 255.
// ((t + 128) * 257) >> 16 is exactly ((t + 128) + ((t + 128) >> 8)) >> 8.
inline __m128i div255(__m128i t) {
    return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Four alphas (one per 32-bit lane) spread over the channels of two pixels.
inline __m128i spreadLow(__m128i a) {
    const __m128i p = _mm_unpacklo_epi32(a, a);
    return _mm_or_si128(p, _mm_slli_epi32(p, 16));
}
inline __m128i spreadHigh(__m128i a) {
    const __m128i p = _mm_unpackhi_epi32(a, a);
    return _mm_or_si128(p, _mm_slli_epi32(p, 16));
}

// over() for four pixels with alphas `a` (0..255 in each 32-bit lane).
inline __m128i over4(__m128i dst, __m128i src, __m128i a) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    src = _mm_or_si128(src, _mm_set1_epi32(int(0xff000000u)));
    const __m128i al = spreadLow(a), ah = spreadHigh(a);
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), al),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, al)));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), ah),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, ah)));
    return _mm_packus_epi16(div255(lo), div255(hi));
}

// addOnto() for four premultiplied pixels.
inline __m128i addOnto4(__m128i dst, __m128i src) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i a = _mm_srli_epi32(src, 24);
    const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, spreadLow(a)));
    const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, spreadHigh(a)));
    return _mm_add_epi8(src, _mm_packus_epi16(div255(lo), div255(hi)));
}

template <Shade S>
inline void shade4(uint32_t* dst, __m128i texels, const Sampler& s) {
    __m128i* out = reinterpret_cast<__m128i*>(dst);
    if constexpr (S == Shade::copy) {
        _mm_storeu_si128(out, texels);
        return;
    } else {
        const __m128i zero = _mm_setzero_si128();
        __m128i a = _mm_srli_epi32(texels, 24);
        if constexpr (S == Shade::faded || S == Shade::tinted)
            a = div255(_mm_mullo_epi16(a, _mm_set1_epi32(int(s.opacity))));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) return;  // nothing shows
        if constexpr (S == Shade::over || S == Shade::addOnto) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xffff) {
                _mm_storeu_si128(out, texels);  // nothing shows through
                return;
            }
        }
        const __m128i d = _mm_loadu_si128(out);
        if constexpr (S == Shade::addOnto) {
            _mm_storeu_si128(out, addOnto4(d, texels));
        } else if constexpr (S == Shade::tinted) {
            const __m128i tint = _mm_setr_epi16(short(s.tintR), short(s.tintG), short(s.tintB), 255, short(s.tintR),
                                                short(s.tintG), short(s.tintB), 255);
            const __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), tint));
            const __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), tint));
            _mm_storeu_si128(out, over4(d, _mm_packus_epi16(lo, hi), a));
        } else {
            _mm_storeu_si128(out, over4(d, texels, a));
        }
    }
}
#endif

template <Shade S>
constexpr wide::Blend wideBlend() {
    if constexpr (S == Shade::faded) return wide::Blend::faded;
    else if constexpr (S == Shade::tinted) return wide::Blend::tinted;
    else if constexpr (S == Shade::addOnto) return wide::Blend::addOnto;
    else return wide::Blend::over;
}

// Texels side by side in the picture's row, blended onto `dst` by the widest kernels there are.
template <Shade S>
void blendStraight(uint32_t* dst, const uint32_t* texels, int n, const Sampler& s) {
    if constexpr (S == Shade::copy) {
        std::memcpy(dst, texels, size_t(n) * sizeof(uint32_t));
    } else {
        int i = 0;
        if (n >= 8 && kernels() == Kernels::avx2)
            i = wide::blend(wideBlend<S>(), dst, texels, n, {s.opacity, s.tintR, s.tintG, s.tintB});
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) shade4<S>(dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i)), s);
#endif
        for (; i < n; ++i) shade<S>(dst[i], texels[i], s);
    }
}

constexpr int64_t kTexel = 65536;
// A row whose texels nearly follow its pixels (a shaken group's mesh, a
// picture a texel larger or smaller than its place): runs of at least this
// many pixels on average meet their texels side by side.
constexpr int64_t kStraightSlip = kTexel / 16;

// How many pixels from one at texel offset `frac` (0 .. 65535 within its
// texel) stay one texel further per pixel when the position slips by `slip`
// a pixel (0: all of them, given as `limit`).
inline int64_t straightFor(int64_t frac, int64_t slip, int64_t limit) {
    if (slip < 0) return std::min(limit, frac / -slip + 1);
    if (slip > 0) return std::min(limit, (kTexel - 1 - frac) / slip + 1);
    return limit;
}

// A row inside the texel bounds, cut where its texels stop lying side by side;
// each piece blended straight from the picture.
template <Shade S>
void straightSpan(uint32_t* dst, int n, const Sampler& s, int64_t u, int64_t v, int64_t du, int64_t dv) {
    for (int k = 0; k < n;) {
        const int64_t pu = u + du * k, pv = v + dv * k;
        const int64_t tx = pu >> 16, ty = pv >> 16;
        int64_t run = straightFor(pu - (tx << 16), du - kTexel, n - k);
        run = straightFor(pv - (ty << 16), dv, run);
        blendStraight<S>(dst + k, s.pixels + size_t(ty) * size_t(s.width) + size_t(tx), int(run), s);
        k += int(run);
    }
}

// One row of `n` pixels; (u, v) is the texel position of the first pixel's
// centre, (du, dv) the step to the next, both in 1/65536 texel. `Clamp`: some
// positions fall outside the texel bounds (rounding at the polygon's edges).
template <Shade S, Walk W, bool Clamp>
void shadeSpan(uint32_t* dst, int n, const Sampler& s, int64_t u, int64_t v, int64_t du, int64_t dv) {
    const size_t width = size_t(s.width);
    auto column = [&](int64_t at) { return size_t(Clamp ? std::clamp<int64_t>(at >> 16, s.x0, s.x1) : at >> 16); };
    auto row = [&](int64_t at) { return size_t(Clamp ? std::clamp<int64_t>(at >> 16, s.y0, s.y1) : at >> 16); };
    const uint32_t* line = s.pixels + (W == Walk::level ? row(v) * width : 0) + (W == Walk::column ? column(u) : 0);
    auto fetch = [&](int64_t atU, int64_t atV) {
        if constexpr (W == Walk::level)
            return line[column(atU)];
        else if constexpr (W == Walk::column)
            return line[row(atV) * width];
        else
            return s.pixels[row(atV) * width + column(atU)];
    };
    if constexpr (S == Shade::copy && W == Walk::level) {
        // A picture drawn at its own size: whole runs of texels.
        if (du == 65536 && !Clamp) {
            std::memcpy(dst, line + (u >> 16), size_t(n) * sizeof(uint32_t));
            return;
        }
    }
    if constexpr (W != Walk::column && !Clamp) {
        if (n >= 16 && du != kTexel && std::abs(du - kTexel) <= kStraightSlip && std::abs(dv) <= kStraightSlip) {
            straightSpan<S>(dst, n, s, u, v, du, dv);
            return;
        }
    }
    int i = 0;
    if (n >= 8 && kernels() == Kernels::avx2) {
        // Texels gathered a chunk at a time (copies straight into the row), blended eight at once.
        constexpr int kChunk = 64;
        uint32_t texels[kChunk];
        const wide::Params p{s.opacity, s.tintR, s.tintG, s.tintB};
        if constexpr (S != Shade::copy) {
            if (W == Walk::level && !Clamp && du == 65536) {  // texels side by side in the picture's row
                wide::blend(wideBlend<S>(), dst, line + (u >> 16), n, p);
                return;
            }
        }
        // An enlarged upright row: its texel positions fit eight 32-bit lanes.
        constexpr int64_t kLaneLimit = int64_t(1) << 31;
        const bool gathered = W == Walk::level && !Clamp && du >= -65536 && du <= 65536 && u >= 0 &&
                              u < kLaneLimit && u + du * (n - 1) >= 0 && u + du * (n - 1) < kLaneLimit;
        if (gathered && s.rows) {
            const uint32_t* expanded = s.rows->expanded(line, s.width, u, du, n);
            if constexpr (S == Shade::copy)
                std::memcpy(dst, expanded, size_t(n) * sizeof(uint32_t));
            else
                wide::blend(wideBlend<S>(), dst, expanded, n, p);
            return;
        }
        const bool lanes = wide::lanesFit(u, v, du, dv, n);
        const wide::Bounds bounds{s.x0, s.x1, s.y0, s.y1};
        while (i < n) {
            const int count = std::min(kChunk, n - i), eights = count & ~7;
            uint32_t* const into = S == Shade::copy ? dst + i : texels;
            int k = 0;
            if (eights && gathered && wide::gatherLevel(into, line, s.width, u, du, eights)) {
                k = eights;
                u += int64_t(eights) * du;
            } else if (eights && lanes && wide::gatherFree(into, s.pixels, s.width, bounds, u, v, du, dv, eights)) {
                k = eights;
                u += int64_t(eights) * du;
                v += int64_t(eights) * dv;
            }
            for (; k < count; ++k, u += du, v += dv) into[k] = fetch(u, v);
            if constexpr (S != Shade::copy) wide::blend(wideBlend<S>(), dst + i, texels, count, p);
            i += count;
        }
        return;
    }
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const uint32_t t0 = fetch(u, v), t1 = fetch(u + du, v + dv);
        const uint32_t t2 = fetch(u + 2 * du, v + 2 * dv), t3 = fetch(u + 3 * du, v + 3 * dv);
        shade4<S>(dst + i, _mm_setr_epi32(int(t0), int(t1), int(t2), int(t3)), s);
        u += 4 * du;
        v += 4 * dv;
    }
#endif
    for (; i < n; ++i, u += du, v += dv) shade<S>(dst[i], fetch(u, v), s);
}

using SpanFunction = void (*)(uint32_t*, int, const Sampler&, int64_t, int64_t, int64_t, int64_t);

// The span functions of one shade: [walk][clamped].
template <Shade S>
struct Spans {
    SpanFunction at[3][2] = {{&shadeSpan<S, Walk::level, false>, &shadeSpan<S, Walk::level, true>},
                             {&shadeSpan<S, Walk::column, false>, &shadeSpan<S, Walk::column, true>},
                             {&shadeSpan<S, Walk::free, false>, &shadeSpan<S, Walk::free, true>}};
};

template <Shade S>
const SpanFunction (&spansOf())[3][2] {
    static const Spans<S> spans;
    return spans.at;
}

// Premultiplied texels added onto `dst`, by the widest kernels there are.
void blendPremultiplied(uint32_t* dst, const uint32_t* texels, int n) {
    const Sampler none{};
    int i = 0;
    if (n >= 8 && kernels() == Kernels::avx2) i = wide::blend(wide::Blend::addOnto, dst, texels, n, {});
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
        shade4<Shade::addOnto>(dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i)), none);
#endif
    for (; i < n; ++i) shade<Shade::addOnto>(dst[i], texels[i], none);
}

// Premultiplied texels times `color` (the tint, then the opacity) added onto
// `dst`: smooth::colour and then blendPremultiplied, in one pass where the CPU
// has AVX2.
void blendColoured(uint32_t* dst, const uint32_t* texels, int n, Color4B color) {
    int i = 0;
    if (n >= 8 && kernels() == Kernels::avx2) {
        const wide::Params p{color.a, mul255(color.r, color.a), mul255(color.g, color.a), mul255(color.b, color.a)};
        i = wide::blend(wide::Blend::addOntoColoured, dst, texels, n, p);
    }
    constexpr int kChunk = 128;
    uint32_t coloured[kChunk];
    for (; i < n; i += kChunk) {
        const int count = std::min(kChunk, n - i);
        std::memcpy(coloured, texels + i, size_t(count) * sizeof(uint32_t));
        smooth::colour(coloured, count, color.r, color.g, color.b, color.a);
        blendPremultiplied(dst + i, coloured, count);
    }
}

// One row of a smoothly sampled picture, a chunk of samples at a time.
// `blank`: dst is transparent, so the plain samples are stored as they are
// (adding onto nothing gives them unchanged).
void smoothSpan(uint32_t* dst, int n, const smooth::Source& source, int64_t u, int64_t v, int64_t du, int64_t dv,
                Color4B color, bool blank) {
    constexpr int kChunk = 128;
    uint32_t texels[kChunk];
    thread_local std::vector<uint32_t> scratch;
    if (dv == 0 && scratch.size() < size_t(source.width)) scratch.resize(size_t(source.width));
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const bool stored = plain && blank;
    for (int i = 0; i < n; i += kChunk) {
        const int count = std::min(kChunk, n - i);
        smooth::Run run{0, count};
        if (dv == 0) {
            run = smooth::sampleLevel(texels, count, source, u + du * i, v, du, scratch.data());
        } else if (stored) {
            smooth::sample(dst + i, count, source, u + du * i, v + dv * i, du, dv);
            continue;
        } else {
            smooth::sample(texels, count, source, u + du * i, v + dv * i, du, dv);
        }
        const int shown = run.last - run.first;
        if (shown <= 0) continue;
        if (stored)
            std::memcpy(dst + i + run.first, texels, size_t(shown) * sizeof(uint32_t));
        else if (plain)
            blendPremultiplied(dst + i + run.first, texels, shown);
        else
            blendColoured(dst + i + run.first, texels, shown, color);
    }
}

void solidSpan(uint32_t* dst, int n, uint32_t colour, uint32_t a) {
    if (a == 255u) {
        fillPixels(dst, size_t(n), colour);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(int(colour)), alpha = _mm_set1_epi32(int(a));
    for (; i + 4 <= n; i += 4) {
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(out, over4(_mm_loadu_si128(out), c, alpha));
    }
#endif
    for (; i < n; ++i) dst[i] = over(dst[i], colour, a);
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The pixels [k0, k1) of a row of `n` from texel position u stepping du
// (1/65536 texel, one texel row) that sample texel columns [t0, t1), clamped
// into the sampler's columns as the spans clamp them.
std::pair<int, int> pixelsOfTexels(int t0, int t1, const Sampler& s, int64_t u, int64_t du, int n) {
    const int64_t from = int64_t(t0) << 16, to = int64_t(t1) << 16;
    const bool firstColumn = t0 <= s.x0, lastColumn = t1 > s.x1;
    int64_t k0 = 0, k1 = n;
    if (du > 0) {
        if (!firstColumn) k0 = -floorDiv(u - from, du);  // ceil((from - u) / du)
        if (!lastColumn) k1 = -floorDiv(u - to, du);
    } else if (du < 0) {
        if (!lastColumn) k0 = floorDiv(u - to, -du) + 1;
        if (!firstColumn) k1 = floorDiv(u - from, -du) + 1;
    } else {
        const int64_t x = std::clamp<int64_t>(u >> 16, s.x0, s.x1);
        if (x < t0 || x >= t1) k1 = 0;
    }
    return {int(std::clamp<int64_t>(k0, 0, n)), int(std::clamp<int64_t>(k1, 0, n))};
}

// The half-plane left of an edge (in a polygon wound with positive area):
// E(x, y) = dx * (y - py) - dy * (x - px) >= bias, all in 1/256 pixel. Along a
// row, E at the centre of pixel x is k - s * x, and k grows by `step` a row, so
// the last pixel inside (s > 0) or the first one (s < 0, as -bound) is
// floor((k - bias) / |s|), kept exactly from row to row as a quotient and a
// remainder.
struct Edge {
    int64_t bound = 0, rest = 0;           // floor((k - bias) / |s|) and its remainder
    int64_t boundStep = 0, restStep = 0;   // step / |s|, likewise
    int64_t divisor = 0;                   // |s|; 0 for a level edge
    int64_t k = 0, step = 0, bias = 0;     // a level edge's test itself
    bool first = false;                    // bounds the row from the left

    void start(int64_t k0, int64_t rowStep, int64_t s, int64_t edgeBias) {
        k = k0, step = rowStep, bias = edgeBias;
        first = s < 0;
        divisor = s < 0 ? -s : s;
        if (divisor == 0) return;
        bound = floorDiv(k0 - edgeBias, divisor);
        rest = k0 - edgeBias - bound * divisor;
        boundStep = floorDiv(rowStep, divisor);
        restStep = rowStep - boundStep * divisor;
    }
    // Narrows [lo, hi] to this row's pixels inside the edge.
    void narrow(int64_t& lo, int64_t& hi) const {
        if (divisor == 0) {
            if (k < bias) hi = lo - 1;
        } else if (first) {
            lo = std::max(lo, -bound);
        } else {
            hi = std::min(hi, bound);
        }
    }
    void nextRow() {
        if (divisor == 0) {
            k += step;
            return;
        }
        bound += boundStep;
        rest += restStep;
        if (rest >= divisor) {
            rest -= divisor;
            ++bound;
        }
    }
};

}  // namespace

void fillPixels(uint32_t* pixels, size_t count, uint32_t colour) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(int(colour));
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 4), c);
    }
#endif
    for (; i < count; ++i) pixels[i] = colour;
}

void copySwappingRedBlue(uint32_t* to, const uint32_t* from, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i ga = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i rb = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low), _mm_slli_epi32(_mm_and_si128(p, low), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(_mm_and_si128(p, ga), rb));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t p = from[i];
        to[i] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
}

void fillPolygon(const Target& target, const Box& clip, const Point* points, int count, const Picture& picture,
                 Color4B color) {
    if (!target.pixels || !points || count < 3 || count > 4 || color.a == 0) return;
    const Box box{std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, target.width),
                  std::min(clip.y1, target.height)};
    if (box.empty()) return;

    int64_t X[4], Y[4];
    for (int i = 0; i < count; ++i) {
        X[i] = std::llround(double(std::clamp(points[i].x, -kFarthest, kFarthest)) * kSubpixels);
        Y[i] = std::llround(double(std::clamp(points[i].y, -kFarthest, kFarthest)) * kSubpixels);
    }
    int64_t area = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        area += X[i] * Y[j] - X[j] * Y[i];
    }
    if (area == 0) return;

    Edge edges[4];
    int64_t minY = Y[0], maxY = Y[0];
    for (int i = 0; i < count; ++i) {
        minY = std::min(minY, Y[i]);
        maxY = std::max(maxY, Y[i]);
    }
    // Rows whose centres (y * 256 + 128) lie within the corners' height.
    const int rowFirst = int(std::max<int64_t>(box.y0, -floorDiv(128 - minY, kSubpixels)));
    const int rowEnd = int(std::min<int64_t>(box.y1, floorDiv(maxY - 128, kSubpixels) + 1));
    if (rowFirst >= rowEnd) return;
    for (int i = 0; i < count; ++i) {
        // Walk the corners in the order that makes the area positive.
        const int a = area > 0 ? i : count - 1 - i;
        const int b = area > 0 ? (i + 1) % count : (2 * count - 2 - i) % count;
        const int64_t dx = X[b] - X[a], dy = Y[b] - Y[a];
        const int64_t yc = int64_t(rowFirst) * kSubpixels + kSubpixels / 2;
        // Top and left edges own the centres on them; their opposites do not.
        const int64_t bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1;
        edges[i].start(dx * (yc - Y[a]) - dy * (kSubpixels / 2 - X[a]), dx * kSubpixels, dy * kSubpixels, bias);
    }

    // The affine map from pixel position to texel position, from the first three corners.
    const bool smoothed = picture.smooth && picture.pixels && picture.width > 1 && picture.height > 1;
    const bool textured = smoothed || (picture.pixels && picture.width > 0 && picture.height > 0 && !picture.texels.empty());
    double ux = 0, uy = 0, vx = 0, vy = 0, ox = 0, oy = 0, ou = 0, ov = 0;
    if (textured) {
        const double x0 = double(X[0]) / kSubpixels, y0 = double(Y[0]) / kSubpixels;
        const double e1x = double(X[1]) / kSubpixels - x0, e1y = double(Y[1]) / kSubpixels - y0;
        const double e2x = double(X[2]) / kSubpixels - x0, e2y = double(Y[2]) / kSubpixels - y0;
        const double det = e1x * e2y - e1y * e2x;
        if (det == 0.0) return;
        const double du1 = double(points[1].u) - points[0].u, du2 = double(points[2].u) - points[0].u;
        const double dv1 = double(points[1].v) - points[0].v, dv2 = double(points[2].v) - points[0].v;
        ux = (du1 * e2y - du2 * e1y) / det;
        uy = (du2 * e1x - du1 * e2x) / det;
        vx = (dv1 * e2y - dv2 * e1y) / det;
        vy = (dv2 * e1x - dv1 * e2x) / det;
        ox = x0, oy = y0, ou = points[0].u, ov = points[0].v;
    }
    auto fixed = [](double t) { return int64_t(std::clamp(t * kFixed, -kFixedLimit, kFixedLimit)); };
    const int64_t du = fixed(ux), dv = fixed(vx);

    Sampler sampler{};
    bool copies = false;  // every pixel of a span is overwritten
    bool runs = false;    // rows drawn only over their runs of texels that show
    SpanFunction spans[2] = {nullptr, nullptr};  // texel positions inside the bounds, or clamped
    const uint32_t solid = uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 | 0xff000000u;
    if (textured && !smoothed) {
        sampler = {picture.pixels,
                   picture.width,
                   std::clamp(picture.texels.x0, 0, picture.width - 1),
                   std::clamp(picture.texels.x1 - 1, 0, picture.width - 1),
                   std::clamp(picture.texels.y0, 0, picture.height - 1),
                   std::clamp(picture.texels.y1 - 1, 0, picture.height - 1),
                   color.r,
                   color.g,
                   color.b,
                   color.a};
        thread_local LevelRows levelRows;
        levelRows.forget();  // nothing kept from another polygon
        sampler.rows = &levelRows;
        const int walk = int(dv == 0 ? Walk::level : du == 0 ? Walk::column : Walk::free);
        const bool white = color.r == 255 && color.g == 255 && color.b == 255;
        const SpanFunction(&of)[3][2] = picture.premultiplied ? spansOf<Shade::addOnto>()
                                        : !white             ? spansOf<Shade::tinted>()
                                        : color.a != 255     ? spansOf<Shade::faded>()
                                        : picture.opaque     ? spansOf<Shade::copy>()
                                                             : spansOf<Shade::over>();
        copies = !picture.premultiplied && white && color.a == 255 && picture.opaque;
        runs = picture.runs && dv == 0 && !picture.premultiplied && !picture.opaque;
        spans[0] = of[walk][0];
        spans[1] = of[walk][1];
    }

    // Texel positions at a pixel's centre, stepped from one near the first corner
    // (so the steps' rounding stays far below a texel).
    // The reference row is the polygon's own top, not the clip's, so a polygon
    // drawn in slices samples exactly as drawn whole (within kReferenceReach).
    const int64_t refX = floorDiv(X[0], kSubpixels);
    const int64_t refY = std::max<int64_t>(-floorDiv(128 - minY, kSubpixels), rowFirst - kReferenceReach);
    const double cx = double(refX) + 0.5 - ox, cy = double(refY) + 0.5 - oy;
    const int64_t uRef = fixed(ou + ux * cx + uy * cy), vRef = fixed(ov + vx * cx + vy * cy);
    const int64_t duy = fixed(uy), dvy = fixed(vy);
    for (int y = rowFirst; y < rowEnd; ++y) {
        int64_t lo = box.x0, hi = box.x1 - 1;
        for (int i = 0; i < count; ++i) {
            edges[i].narrow(lo, hi);
            edges[i].nextRow();
        }
        if (lo > hi) continue;
        const int n = int(hi - lo + 1);
        uint32_t* const row = target.pixels + size_t(y) * size_t(target.width);
        if (target.covered && copies && n == target.width) target.covered[y] = 1;
        if (target.uncleared && target.uncleared[y]) {
            target.uncleared[y] = 0;
            if (copies) {  // the span itself is overwritten: only the rest of the row is owed the clear
                fillPixels(row, size_t(lo), target.clearColour);
                fillPixels(row + hi + 1, size_t(target.width - 1 - hi), target.clearColour);
            } else {
                fillPixels(row, size_t(target.width), target.clearColour);
            }
        }
        uint32_t* dst = row + size_t(lo);
        if (!textured) {
            solidSpan(dst, n, solid, color.a);
            continue;
        }
        const int64_t u = uRef + du * (lo - refX) + duy * (y - refY), v = vRef + dv * (lo - refX) + dvy * (y - refY);
        if (smoothed) {
            smoothSpan(dst, n, {picture.pixels, picture.width, picture.height}, u, v, du, dv, color, target.blank);
            continue;
        }
        if (runs) {
            // Only the pixels whose texels show anything.
            const int r = int(std::clamp<int64_t>(v >> 16, sampler.y0, sampler.y1)) - picture.runs->y0;
            for (int i = picture.runs->starts[r]; i < picture.runs->starts[r + 1]; ++i) {
                const auto [k0, k1] = pixelsOfTexels(picture.runs->edges[2 * i], picture.runs->edges[2 * i + 1], sampler,
                                                     u, du, n);
                if (k0 >= k1) continue;
                const int64_t at = u + du * k0;
                const bool inside = sampler.inside(at, v) && sampler.inside(at + du * (k1 - 1 - k0), v);
                spans[inside ? 0 : 1](dst + k0, k1 - k0, sampler, at, v, du, 0);
            }
            continue;
        }
        if (sampler.inside(u, v) && sampler.inside(u + du * (n - 1), v + dv * (n - 1))) {
            spans[0](dst, n, sampler, u, v, du, dv);
            continue;
        }
        // Only a few pixels at the ends fall outside (an edge's rounding): those
        // are clamped, the rest takes the faster unclamped span. Positions move
        // linearly, so the pixels inside form one piece.
        int k0 = 0, k1 = n;
        while (k0 < k1 && k0 < kClampedEnd && !sampler.inside(u + du * k0, v + dv * k0)) ++k0;
        while (k1 > k0 && n - k1 < kClampedEnd && !sampler.inside(u + du * (k1 - 1), v + dv * (k1 - 1))) --k1;
        if (k0 >= k1 || !sampler.inside(u + du * k0, v + dv * k0) ||
            !sampler.inside(u + du * (k1 - 1), v + dv * (k1 - 1))) {
            spans[1](dst, n, sampler, u, v, du, dv);
            continue;
        }
        if (k0 > 0) spans[1](dst, k0, sampler, u, v, du, dv);
        spans[0](dst + k0, k1 - k0, sampler, u + du * k0, v + dv * k0, du, dv);
        if (k1 < n) spans[1](dst + k1, n - k1, sampler, u + du * k1, v + dv * k1, du, dv);
    }
}

void drawImage(const Target& target, const Box& clip, const Image& image, int x, int y, Color4B color) {
    if (!target.pixels || !image.pixels || color.a == 0) return;
    const Box box{std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, target.width),
                  std::min(clip.y1, target.height)};
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    for (int row = std::max(y, box.y0); row < std::min(y + image.height, box.y1); ++row) {
        const int iy = row - y;
        const int lo = std::max(x + image.first[iy], box.x0), hi = std::min(x + image.last[iy], box.x1);
        if (lo >= hi) continue;
        uint32_t* const line = target.pixels + size_t(row) * size_t(target.width);
        if (target.uncleared && target.uncleared[row]) {
            target.uncleared[row] = 0;
            fillPixels(line, size_t(target.width), target.clearColour);
        }
        const uint32_t* from = image.pixels + size_t(iy) * size_t(image.width) + size_t(lo - x);
        if (plain)
            blendPremultiplied(line + lo, from, hi - lo);
        else
            blendColoured(line + lo, from, hi - lo, color);
    }
}

}  // namespace engine::raster
