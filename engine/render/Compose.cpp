#include "engine/render/Compose.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define SOL_COMPOSE_SSE2 1
#endif
// AVX2 is chosen at run time, so one build serves every x86 processor. WebAssembly runs the
// SSE2 loops through its own SIMD (-msse2 there) and has no AVX2 to choose.
#if SOL_COMPOSE_SSE2 && (defined(__GNUC__) || defined(__clang__)) &&                               \
    (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define SOL_COMPOSE_AVX2 1
#endif
// Every ARM64 processor has NEON (arm64-v8a requires it), so it needs no test at run time.
#if defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define SOL_COMPOSE_NEON 1
#endif

namespace sol::compose {
namespace {

// x * f / 255, rounded the way pixman rounds.
inline uint32_t mul255(uint32_t x, uint32_t f) {
    const uint32_t t = x * f + 0x80;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t paintPixel(uint32_t s, const Paint& p) {
    return mul255(s >> 24, p.a) << 24 | mul255(s >> 16 & 0xff, p.r) << 16 |
           mul255(s >> 8 & 0xff, p.g) << 8 | mul255(s & 0xff, p.b);
}

inline uint32_t blendPixel(uint32_t d, uint32_t s, bool additive) {
    uint32_t out = 0;
    if (additive) {
        for (int shift = 0; shift < 32; shift += 8)
            out |= std::min<uint32_t>(255, (d >> shift & 0xff) + (s >> shift & 0xff)) << shift;
        return out;
    }
    const uint32_t ia = 255 - (s >> 24);
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<uint32_t>(255, (s >> shift & 0xff) + mul255(d >> shift & 0xff, ia))
               << shift;
    return out;
}

inline void put(uint32_t& d, uint32_t s, const Paint& p) {
    if (s == 0) return;
    if (!p.unchanged()) s = paintPixel(s, p);
    if (!p.additive && s >> 24 == 0xff) {
        d = s;
        return;
    }
    d = blendPixel(d, s, p.additive);
}

// Vertical, then horizontal, truncating, as pixman's SIMD bilinear fetchers do.
template <bool kChecked> inline uint32_t sample(const Picture& pic, int32_t u, int32_t v) {
    const int x0 = u >> 16, y0 = v >> 16;
    const uint32_t wx = (u >> 9) & 127, wy = (v >> 9) & 127;
    uint32_t tl, tr, bl, br;
    if constexpr (kChecked) {
        auto tap = [&](int x, int y) -> uint32_t {
            if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) return 0;
            return pic.pixels[static_cast<ptrdiff_t>(y) * pic.stride + x];
        };
        tl = tap(x0, y0);
        tr = tap(x0 + 1, y0);
        bl = tap(x0, y0 + 1);
        br = tap(x0 + 1, y0 + 1);
    } else {
        const uint32_t* p = pic.pixels + static_cast<ptrdiff_t>(y0) * pic.stride + x0;
        tl = p[0];
        tr = p[1];
        bl = p[pic.stride];
        br = p[pic.stride + 1];
    }
    if ((tl | tr | bl | br) == 0) return 0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t l = (tl >> shift & 0xff) * (128 - wy) + (bl >> shift & 0xff) * wy;
        const uint32_t r = (tr >> shift & 0xff) * (128 - wy) + (br >> shift & 0xff) * wy;
        out |= ((l * (128 - wx) + r * wx) >> 14) << shift;
    }
    return out;
}

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// Narrows [first, last) to the steps i where lo <= base + i * step <= hi.
void narrow(int64_t base, int64_t step, int64_t lo, int64_t hi, int& first, int& last) {
    if (first >= last) return;
    int64_t from = first, to = last - 1;
    if (step == 0) {
        if (base < lo || base > hi) last = first;
        return;
    }
    if (step > 0) {
        from = std::max(from, ceilDiv(lo - base, step));
        to = std::min(to, floorDiv(hi - base, step));
    } else {
        from = std::max(from, ceilDiv(hi - base, step));
        to = std::min(to, floorDiv(lo - base, step));
    }
    if (from > to) {
        last = first;
        return;
    }
    first = static_cast<int>(from);
    last = static_cast<int>(to) + 1;
}

void checkedSpan(uint32_t* dst, int first, int last, const Picture& pic, int64_t u, int64_t v,
                 int32_t du, int32_t dv, const Paint& paint) {
    for (int i = first; i < last; ++i)
        put(dst[i],
            sample<true>(pic, static_cast<int32_t>(u + int64_t{i} * du),
                         static_cast<int32_t>(v + int64_t{i} * dv)),
            paint);
}

void portableInner(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du,
                   int32_t dv, const Paint& paint) {
    for (int i = 0; i < n; ++i, u += du, v += dv)
        put(dst[i], sample<false>(pic, u, v), paint);
}

#if SOL_COMPOSE_SSE2

inline __m128i mul255x8(__m128i x, __m128i f) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Paint and blend four source pixels onto four destination pixels.
inline __m128i blend4(__m128i d, __m128i s, const Paint& paint, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    if (!paint.unchanged()) {
        s = _mm_packus_epi16(mul255x8(_mm_unpacklo_epi8(s, zero), factors),
                             mul255x8(_mm_unpackhi_epi8(s, zero), factors));
    }
    if (paint.additive) return _mm_adds_epu8(d, s);
    const __m128i a = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) return d;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xffff) return s;
    const __m128i ia = _mm_sub_epi32(_mm_set1_epi32(255), a);
    const __m128i ia2 = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
    const __m128i lo = mul255x8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(ia2, ia2));
    const __m128i hi = mul255x8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(ia2, ia2));
    return _mm_adds_epu8(_mm_packus_epi16(lo, hi), s);
}

inline __m128i factorsOf(const Paint& p) {
    return _mm_setr_epi16(p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a);
}

// One bilinear sample as four 32-bit channels; all four taps are inside the picture.
inline __m128i sample4x32(const Picture& pic, int32_t u, int32_t v) {
    const __m128i zero = _mm_setzero_si128();
    const uint32_t* p = pic.pixels + static_cast<ptrdiff_t>(v >> 16) * pic.stride + (u >> 16);
    const int wx = (u >> 9) & 127, wy = (v >> 9) & 127;
    const __m128i top =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pic.stride)), zero);
    // top * 128 + (bottom - top) * wy wraps in 16 bits but ends inside 0..32640.
    const __m128i vert = _mm_add_epi16(
        _mm_slli_epi16(top, 7),
        _mm_mullo_epi16(_mm_sub_epi16(bottom, top), _mm_set1_epi16(static_cast<short>(wy))));
    const __m128i pairs = _mm_unpacklo_epi16(vert, _mm_srli_si128(vert, 8));
    const __m128i weights = _mm_set1_epi32(wx << 16 | (128 - wx));
    return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 14);
}

void sse2Inner(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du,
               int32_t dv, const Paint& paint) {
    const __m128i factors = factorsOf(paint);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s0 = sample4x32(pic, u, v);
        const __m128i s1 = sample4x32(pic, u + du, v + dv);
        const __m128i s2 = sample4x32(pic, u + 2 * du, v + 2 * dv);
        const __m128i s3 = sample4x32(pic, u + 3 * du, v + 3 * dv);
        u += 4 * du;
        v += 4 * dv;
        const __m128i s = _mm_packus_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(at, blend4(_mm_loadu_si128(at), s, paint, factors));
    }
    for (; i < n; ++i, u += du, v += dv)
        put(dst[i], sample<false>(pic, u, v), paint);
}

#endif

#if SOL_COMPOSE_AVX2

#define SOL_AVX2 __attribute__((target("avx2")))

SOL_AVX2 inline __m256i mul255x16(__m256i x, __m256i f) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, f), _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// blend4 for eight pixels.
SOL_AVX2 inline __m256i blend8(__m256i d, __m256i s, const Paint& paint, __m256i factors) {
    const __m256i zero = _mm256_setzero_si256();
    if (!paint.unchanged()) {
        s = _mm256_packus_epi16(mul255x16(_mm256_unpacklo_epi8(s, zero), factors),
                                mul255x16(_mm256_unpackhi_epi8(s, zero), factors));
    }
    if (paint.additive) return _mm256_adds_epu8(d, s);
    const __m256i a = _mm256_srli_epi32(s, 24);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) return d;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(255))) == -1) return s;
    const __m256i ia = _mm256_sub_epi32(_mm256_set1_epi32(255), a);
    const __m256i ia2 = _mm256_or_si256(ia, _mm256_slli_epi32(ia, 16));
    const __m256i lo = mul255x16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(ia2, ia2));
    const __m256i hi = mul255x16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(ia2, ia2));
    return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), s);
}

SOL_AVX2 inline __m256i factors16Of(const Paint& p) {
    return _mm256_setr_epi16(p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a, p.b, p.g,
                             p.r, p.a);
}

// Blends s onto dst[0..8), or onto dst[0..count) alone when fewer are left, so a row's last
// pixels need no loop of their own and nothing past them is read or written.
SOL_AVX2 inline void blendInto(uint32_t* dst, __m256i s, int count, const Paint& paint,
                               __m256i factors) {
    auto* at = reinterpret_cast<__m256i*>(dst);
    if (count >= 8) {
        _mm256_storeu_si256(at, blend8(_mm256_loadu_si256(at), s, paint, factors));
        return;
    }
    const __m256i keep =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    auto* ints = reinterpret_cast<int*>(dst);
    const __m256i d = _mm256_maskload_epi32(ints, keep);
    _mm256_maskstore_epi32(ints, keep, blend8(d, _mm256_and_si256(s, keep), paint, factors));
}

// Eight picture offsets, clamped inside the picture: lanes past a row's end are never stored,
// and so read nothing outside it.
SOL_AVX2 inline void storeOffsets(int32_t* offsets, __m256i at, __m256i last) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                       _mm256_max_epi32(_mm256_min_epi32(at, last), _mm256_setzero_si256()));
}

// Each pixel's horizontal weights as one madd pair: 128 - wx low, wx high.
SOL_AVX2 inline __m256i horizontalWeights(__m256i us) {
    const __m256i wx = _mm256_and_si256(_mm256_srai_epi32(us, 9), _mm256_set1_epi32(127));
    return _mm256_or_si256(_mm256_slli_epi32(wx, 16), _mm256_sub_epi32(_mm256_set1_epi32(128), wx));
}

// Two bilinear samples (pixels k and k + 1 of eight) as four 32-bit channels in each half.
// Upright, every pixel of the row has the same vertical weight, already spread over wy.
template <bool kUpright>
SOL_AVX2 inline __m256i sample2x32(const Picture& pic, const int32_t* offsets, int k, __m256i wy,
                                   __m256i wx) {
    const __m256i pick = _mm256_setr_epi32(k, k, k, k, k + 1, k + 1, k + 1, k + 1);
    const uint32_t* a = pic.pixels + offsets[k];
    const uint32_t* b = pic.pixels + offsets[k + 1];
    auto load = [](const uint32_t* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    };
    const __m256i top = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(load(a), load(b)));
    const __m256i bottom =
        _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(load(a + pic.stride), load(b + pic.stride)));
    const __m256i vert =
        _mm256_add_epi16(_mm256_slli_epi16(top, 7),
                         _mm256_mullo_epi16(_mm256_sub_epi16(bottom, top),
                                            kUpright ? wy : _mm256_permutevar8x32_epi32(wy, pick)));
    const __m256i pairs = _mm256_unpacklo_epi16(vert, _mm256_srli_si256(vert, 8));
    return _mm256_srli_epi32(_mm256_madd_epi16(pairs, _mm256_permutevar8x32_epi32(wx, pick)), 14);
}

template <bool kUpright>
SOL_AVX2 void avx2Inner(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du,
                        int32_t dv, const Paint& shared) {
    const Paint paint = shared; // a local copy the stores below cannot alias
    const __m256i factors = factors16Of(paint);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us =
        _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
    __m256i vs =
        _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
    const __m256i du8 = _mm256_set1_epi32(du * 8), dv8 = _mm256_set1_epi32(dv * 8);
    const __m256i strideAndOne = _mm256_set1_epi32(1 << 16 | pic.stride);
    const __m256i highHalf = _mm256_set1_epi32(static_cast<int>(0xffff0000u));
    const __m256i mask = _mm256_set1_epi32(127);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    alignas(32) int32_t offsets[8];
    const __m256i rowStart = _mm256_set1_epi32((v >> 16) * pic.stride);
    const __m256i uprightWy = _mm256_set1_epi16(static_cast<short>((v >> 9) & 127));
    const __m256i lastOffset = _mm256_set1_epi32((pic.height - 2) * pic.stride + pic.width - 2);
    for (int i = 0; i < n; i += 8) {
        __m256i wy = uprightWy;
        __m256i at;
        if constexpr (kUpright) {
            at = _mm256_add_epi32(rowStart, _mm256_srai_epi32(us, 16));
        } else {
            // row * stride + column in one madd: the row in each lane's low half, the column
            // (the high half of u) in its high half; both fit 16 bits inside the picture.
            at = _mm256_madd_epi16(
                _mm256_or_si256(_mm256_srli_epi32(vs, 16), _mm256_and_si256(us, highHalf)),
                strideAndOne);
            wy = _mm256_and_si256(_mm256_srai_epi32(vs, 9), mask);
            wy = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
        }
        storeOffsets(offsets, at, lastOffset);
        const __m256i wxPair = horizontalWeights(us);
        const __m256i s01 = sample2x32<kUpright>(pic, offsets, 0, wy, wxPair);
        const __m256i s23 = sample2x32<kUpright>(pic, offsets, 2, wy, wxPair);
        const __m256i s45 = sample2x32<kUpright>(pic, offsets, 4, wy, wxPair);
        const __m256i s67 = sample2x32<kUpright>(pic, offsets, 6, wy, wxPair);
        // Halves hold pixels [0 2 4 6 | 1 3 5 7] after packing; put them back in order.
        const __m256i packed =
            _mm256_packus_epi16(_mm256_packs_epi32(s01, s23), _mm256_packs_epi32(s45, s67));
        blendInto(dst + i, _mm256_permutevar8x32_epi32(packed, order), n - i, paint, factors);
        us = _mm256_add_epi32(us, du8);
        vs = _mm256_add_epi32(vs, dv8);
    }
}

// Upright, a row samples the same two picture rows throughout: blending them once per column
// leaves each pixel only its horizontal step. That pays while the row shrinks the picture at
// most twofold, so a run of kRun pixels reads at most 2 kRun + 2 columns.
constexpr int32_t kSeparableStep = 2 << 16;
constexpr int kRun = 256;

// Two picture rows blended by wy for `count` columns, as sample4x32's vertical step, four 16-bit
// channels a column.
SOL_AVX2 void blendRows(uint16_t* out, const uint32_t* top, const uint32_t* bottom, int count,
                        int wy) {
    const __m256i w = _mm256_set1_epi16(static_cast<short>(wy));
    int c = 0;
    for (; c + 4 <= count; c += 4) {
        const __m256i t =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c)));
        const __m256i b =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(out + c * 4),
                           _mm256_add_epi16(_mm256_slli_epi16(t, 7),
                                            _mm256_mullo_epi16(_mm256_sub_epi16(b, t), w)));
    }
    for (; c < count; ++c)
        for (int shift = 0, ch = 0; shift < 32; shift += 8, ++ch) {
            const uint32_t t = top[c] >> shift & 0xff, b = bottom[c] >> shift & 0xff;
            out[c * 4 + ch] = static_cast<uint16_t>(t * (128 - wy) + b * wy);
        }
}

// sample2x32 from blended columns: pixels k and k + 1, each a left and right column apart.
SOL_AVX2 inline __m256i fromColumns(const uint16_t* columns, const int32_t* offsets, int k,
                                    __m256i wxPair, __m256i pairs) {
    const __m256i pick = _mm256_setr_epi32(k, k, k, k, k + 1, k + 1, k + 1, k + 1);
    const __m256i lr = _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + offsets[k]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + offsets[k + 1])), 1);
    return _mm256_srli_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(lr, pairs),
                                               _mm256_permutevar8x32_epi32(wxPair, pick)),
                             14);
}

// avx2Inner<true> for rows that shrink at most twofold, through blendRows.
SOL_AVX2 void avx2Separable(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v,
                            int32_t du, int32_t /*dv: 0*/, const Paint& shared) {
    const Paint paint = shared; // a local copy the stores below cannot alias
    const __m256i factors = factors16Of(paint);
    const uint32_t* top = pic.pixels + static_cast<ptrdiff_t>(v >> 16) * pic.stride;
    const int wy = (v >> 9) & 127;
    // Left and right columns' channels of one pixel side by side, for madd.
    const __m256i pairs = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0,
                                           1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i du8 = _mm256_set1_epi32(du * 8);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    alignas(32) uint16_t columns[(2 * kRun + 2 + 4) * 4];
    alignas(32) int32_t offsets[8];
    for (int i = 0; i < n;) {
        const int run = std::min(n - i, kRun);
        const int32_t first = u + i * du, last = u + (i + run - 1) * du;
        const int c0 = std::min(first, last) >> 16, c1 = (std::max(first, last) >> 16) + 1;
        blendRows(columns, top + c0, top + pic.stride + c0, c1 - c0 + 1, wy);
        __m256i us = _mm256_add_epi32(_mm256_set1_epi32(first),
                                      _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
        const __m256i base = _mm256_set1_epi32(c0);
        const __m256i lastOffset = _mm256_set1_epi32((c1 - c0 - 1) * 4);
        for (const int end = i + run; i < end; i += 8) {
            const __m256i at =
                _mm256_slli_epi32(_mm256_sub_epi32(_mm256_srai_epi32(us, 16), base), 2);
            storeOffsets(offsets, at, lastOffset);
            const __m256i wxPair = horizontalWeights(us);
            const __m256i packed = _mm256_packus_epi16(
                _mm256_packs_epi32(fromColumns(columns, offsets, 0, wxPair, pairs),
                                   fromColumns(columns, offsets, 2, wxPair, pairs)),
                _mm256_packs_epi32(fromColumns(columns, offsets, 4, wxPair, pairs),
                                   fromColumns(columns, offsets, 6, wxPair, pairs)));
            blendInto(dst + i, _mm256_permutevar8x32_epi32(packed, order), end - i, paint, factors);
            us = _mm256_add_epi32(us, du8);
        }
    }
}

SOL_AVX2 void avx2Copy(uint32_t* dst, const uint32_t* src, int n, const Paint& shared) {
    const Paint paint = shared;
    const __m256i factors = factors16Of(paint);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        blendInto(dst + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), 8, paint,
                  factors);
    if (i < n) {
        const __m256i keep =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        blendInto(dst + i, _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), keep),
                  n - i, paint, factors);
    }
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

#if SOL_COMPOSE_NEON

// mul255 on sixteen bytes at once.
inline uint8x16_t mul255x16(uint8x16_t x, uint8x16_t f) {
    const uint16x8_t round = vdupq_n_u16(0x80);
    const uint16x8_t lo = vmlal_u8(round, vget_low_u8(x), vget_low_u8(f));
    const uint16x8_t hi = vmlal_high_u8(round, x, f);
    return vcombine_u8(vshrn_n_u16(vaddq_u16(lo, vshrq_n_u16(lo, 8)), 8),
                       vshrn_n_u16(vaddq_u16(hi, vshrq_n_u16(hi, 8)), 8));
}

inline uint8x16_t factorsOf(const Paint& p) {
    const uint8_t f[16] = {p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a,
                           p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a};
    return vld1q_u8(f);
}

// Paint and blend four source pixels onto four destination pixels, as blendPixel does.
inline uint8x16_t blend4(uint8x16_t d, uint8x16_t s, const Paint& paint, uint8x16_t factors) {
    if (!paint.unchanged()) s = mul255x16(s, factors);
    if (paint.additive) return vqaddq_u8(d, s);
    const uint32x4_t a = vshrq_n_u32(vreinterpretq_u32_u8(s), 24);
    if (vmaxvq_u32(a) == 0) return d;
    if (vminvq_u32(a) == 255) return s;
    // Each pixel's 255 - alpha in all four of its bytes.
    const uint8x16_t ia = vmvnq_u8(vreinterpretq_u8_u32(vmulq_n_u32(a, 0x01010101u)));
    return vqaddq_u8(mul255x16(d, ia), s);
}

// One bilinear sample as four 32-bit channels; all four taps are inside the picture.
inline uint32x4_t sample4x32(const Picture& pic, int32_t u, int32_t v) {
    const uint32_t* p = pic.pixels + static_cast<ptrdiff_t>(v >> 16) * pic.stride + (u >> 16);
    const auto wx = static_cast<uint16_t>((u >> 9) & 127);
    const auto wy = static_cast<uint8_t>((v >> 9) & 127);
    const uint8x8_t top = vld1_u8(reinterpret_cast<const uint8_t*>(p));
    const uint8x8_t bottom = vld1_u8(reinterpret_cast<const uint8_t*>(p + pic.stride));
    // Left pixel's channels in the low half, right pixel's in the high half: at most 32640.
    const uint16x8_t vert =
        vmlal_u8(vmull_u8(top, vdup_n_u8(static_cast<uint8_t>(128 - wy))), bottom, vdup_n_u8(wy));
    const uint32x4_t row =
        vmlal_n_u16(vmull_n_u16(vget_low_u16(vert), 128 - wx), vget_high_u16(vert), wx);
    return vshrq_n_u32(row, 14);
}

inline uint8x16_t pack4(uint32x4_t s0, uint32x4_t s1, uint32x4_t s2, uint32x4_t s3) {
    return vcombine_u8(vmovn_u16(vcombine_u16(vmovn_u32(s0), vmovn_u32(s1))),
                       vmovn_u16(vcombine_u16(vmovn_u32(s2), vmovn_u32(s3))));
}

void neonInner(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du,
               int32_t dv, const Paint& shared) {
    const Paint paint = shared; // a local copy the stores below cannot alias
    const uint8x16_t factors = factorsOf(paint);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint8x16_t s =
            pack4(sample4x32(pic, u, v), sample4x32(pic, u + du, v + dv),
                  sample4x32(pic, u + 2 * du, v + 2 * dv), sample4x32(pic, u + 3 * du, v + 3 * dv));
        u += 4 * du;
        v += 4 * dv;
        auto* at = reinterpret_cast<uint8_t*>(dst + i);
        vst1q_u8(at, blend4(vld1q_u8(at), s, paint, factors));
    }
    for (; i < n; ++i, u += du, v += dv)
        put(dst[i], sample<false>(pic, u, v), paint);
}

void neonCopy(uint32_t* dst, const uint32_t* src, int n, const Paint& shared) {
    const Paint paint = shared;
    const uint8x16_t factors = factorsOf(paint);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        auto* at = reinterpret_cast<uint8_t*>(dst + i);
        const uint8x16_t s = vld1q_u8(reinterpret_cast<const uint8_t*>(src + i));
        vst1q_u8(at, blend4(vld1q_u8(at), s, paint, factors));
    }
    for (; i < n; ++i)
        put(dst[i], src[i], paint);
}

#endif

void affineRowWith(Loop loop, uint32_t* dst, int n, const Picture& pic, int64_t u, int64_t v,
                   int32_t du, int32_t dv, const Paint& paint, int visibleX0, int visibleX1) {
    visibleX0 = std::max(visibleX0, 0);
    visibleX1 = std::min(visibleX1, pic.width);
    if (n <= 0 || pic.width <= 0 || pic.height <= 0 || visibleX0 >= visibleX1) return;
    // Where any tap is inside the picture's visible columns...
    int first = 0, last = n;
    narrow(u, du, (int64_t{visibleX0 - 1} << 16) + 1, (int64_t{visibleX1} << 16) - 1, first, last);
    narrow(v, dv, -65535, (int64_t{pic.height} << 16) - 1, first, last);
    if (first >= last) return;
    // ...and where all four are, so the inner loop needs no checks.
    int inFirst = first, inLast = last;
    narrow(u, du, 0, (int64_t{pic.width - 1} << 16) - 1, inFirst, inLast);
    narrow(v, dv, 0, (int64_t{pic.height - 1} << 16) - 1, inFirst, inLast);
    if (inFirst >= inLast) {
        checkedSpan(dst, first, last, pic, u, v, du, dv, paint);
        return;
    }
    checkedSpan(dst, first, inFirst, pic, u, v, du, dv, paint);
    const auto iu = static_cast<int32_t>(u + int64_t{inFirst} * du);
    const auto iv = static_cast<int32_t>(v + int64_t{inFirst} * dv);
    auto inner = &portableInner;
#if SOL_COMPOSE_SSE2
    if (loop == Loop::Best || loop == Loop::Simd) inner = &sse2Inner;
#endif
#if SOL_COMPOSE_NEON
    if (loop == Loop::Best || loop == Loop::Simd) inner = &neonInner;
#endif
#if SOL_COMPOSE_AVX2
    // The AVX2 loops keep picture offsets in 32 bits and rows and columns in 16.
    const bool fits16 = pic.stride < 32768 && pic.height < 32768;
    if (loop == Loop::Best && hasAvx2() && fits16) {
        const bool separable = dv == 0 && du >= -kSeparableStep && du <= kSeparableStep;
        inner = dv != 0 ? &avx2Inner<false> : separable ? &avx2Separable : &avx2Inner<true>;
    }
#endif
    inner(dst + inFirst, inLast - inFirst, pic, iu, iv, du, dv, paint);
    checkedSpan(dst, inLast, last, pic, u, v, du, dv, paint);
}

} // namespace

Paint Paint::of(uint8_t red, uint8_t green, uint8_t blue, uint8_t opacity, bool additive) {
    auto f = [opacity](uint8_t c) { return static_cast<uint8_t>(mul255(c, opacity)); };
    return {f(blue), f(green), f(red), opacity, additive};
}

void copyRow(uint32_t* dst, const uint32_t* src, int n, const Paint& paint, bool opaqueSource) {
    if (n <= 0) return;
    if (opaqueSource && paint.unchanged() && !paint.additive) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
#if SOL_COMPOSE_AVX2
    if (hasAvx2()) {
        avx2Copy(dst, src, n, paint);
        return;
    }
#endif
#if SOL_COMPOSE_NEON
    neonCopy(dst, src, n, paint);
    return;
#endif
    int i = 0;
#if SOL_COMPOSE_SSE2
    const __m128i factors = factorsOf(paint);
    for (; i + 4 <= n; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(at, blend4(_mm_loadu_si128(at), s, paint, factors));
    }
#endif
    for (; i < n; ++i)
        put(dst[i], src[i], paint);
}

const char* simdName() {
#if SOL_COMPOSE_SSE2
    return "SSE2";
#elif SOL_COMPOSE_NEON
    return "NEON";
#else
    return "none";
#endif
}

void affineRow(uint32_t* dst, int n, const Picture& picture, int64_t u, int64_t v, int32_t du,
               int32_t dv, const Paint& paint, int visibleX0, int visibleX1) {
    affineRowWith(Loop::Best, dst, n, picture, u, v, du, dv, paint, visibleX0, visibleX1);
}

void affineRowUsing(Loop loop, uint32_t* dst, int n, const Picture& picture, int64_t u, int64_t v,
                    int32_t du, int32_t dv, const Paint& paint) {
    affineRowWith(loop, dst, n, picture, u, v, du, dv, paint, 0, picture.width);
}

} // namespace sol::compose
