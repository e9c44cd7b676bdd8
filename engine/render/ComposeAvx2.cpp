// The eight-pixel AVX2 loops, chosen at run time where the processor has AVX2.
#include "engine/render/ComposeKernel.h"

#if SOL_COMPOSE_AVX2
namespace sol::compose::kernel {

// mul255 on sixteen channels. With t = x f + 0x80 (at most 65153), (t + (t >> 8)) >> 8 is
// t * 257 >> 16, the high half of one unsigned multiply: the same value in one step for two.
SOL_AVX2 inline __m256i mul255x16(__m256i x, __m256i f) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, f), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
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

// Opaque samples already painted, blended onto d: with the paint's own alpha throughout.
SOL_AVX2 inline __m256i overOpaquePainted(__m256i d, __m256i painted, const Paint& paint,
                                          __m256i inverse) {
    if (paint.additive) return _mm256_adds_epu8(d, painted);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = mul255x16(_mm256_unpacklo_epi8(d, zero), inverse);
    const __m256i hi = mul255x16(_mm256_unpackhi_epi8(d, zero), inverse);
    return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), painted);
}

// An opaque sample's pixels painted and blended onto d: with the paint's own alpha throughout.
SOL_AVX2 inline __m256i overOpaque(__m256i d, __m256i s, const Paint& paint, __m256i factors,
                                   __m256i inverse) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i painted = _mm256_packus_epi16(mul255x16(_mm256_unpacklo_epi8(s, zero), factors),
                                                mul255x16(_mm256_unpackhi_epi8(s, zero), factors));
    return overOpaquePainted(d, painted, paint, inverse);
}

// blendInto for samples known to be opaque: OVER with the paint unchanged overwrites the
// destination unread; otherwise every pixel blends with the paint's own alpha, so no test of
// the samples is needed. The same pixels as blendInto gives.
SOL_AVX2 inline void opaqueInto(uint32_t* dst, __m256i s, int count, const Paint& paint,
                                __m256i factors, __m256i inverse) {
    const bool overwrite = paint.unchanged() && !paint.additive;
    if (count >= 8) {
        auto* at = reinterpret_cast<__m256i*>(dst);
        _mm256_storeu_si256(
            at, overwrite ? s : overOpaque(_mm256_loadu_si256(at), s, paint, factors, inverse));
        return;
    }
    const __m256i keep =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    auto* ints = reinterpret_cast<int*>(dst);
    _mm256_maskstore_epi32(
        ints, keep,
        overwrite ? s : overOpaque(_mm256_maskload_epi32(ints, keep), s, paint, factors, inverse));
}

// What the destination is multiplied by under an opaque sample with this paint (OVER).
SOL_AVX2 inline __m256i inverseOf(const Paint& p) {
    return _mm256_set1_epi16(static_cast<short>(255 - p.a));
}

// Stores eight samples: opaqueInto where they are known to be opaque, else blendInto.
template <bool kOpaque>
SOL_AVX2 inline void storeSamples(uint32_t* dst, __m256i s, int count, const Paint& paint,
                                  __m256i factors, __m256i inverse) {
    if constexpr (kOpaque)
        opaqueInto(dst, s, count, paint, factors, inverse);
    else
        blendInto(dst, s, count, paint, factors);
}

// storeSamples for samples still in 16-bit channels, as the samplers leave them (lo and hi from
// packs_epi32, pixels [0 2 | 1 3] and [4 6 | 5 7]): the paint multiplies them before they are
// packed to bytes, which spares the unpacking the byte loops do first. The same pixels: every
// channel is 0..255 either way.
template <bool kOpaque>
SOL_AVX2 inline void storeSamples16(uint32_t* dst, __m256i lo, __m256i hi, int count,
                                    const Paint& paint, __m256i factors, __m256i inverse) {
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    if (paint.unchanged()) {
        storeSamples<kOpaque>(dst, _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order),
                              count, paint, factors, inverse);
        return;
    }
    const __m256i painted = _mm256_permutevar8x32_epi32(
        _mm256_packus_epi16(mul255x16(lo, factors), mul255x16(hi, factors)), order);
    const __m256i keep =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    auto* ints = reinterpret_cast<int*>(dst);
    auto* at = reinterpret_cast<__m256i*>(dst);
    const __m256i d = count >= 8 ? _mm256_loadu_si256(at) : _mm256_maskload_epi32(ints, keep);
    __m256i out;
    if constexpr (kOpaque) {
        out = overOpaquePainted(d, painted, paint, inverse);
    } else {
        Paint blendOnly; // the multiply is done
        blendOnly.additive = paint.additive;
        out = blend8(d, _mm256_and_si256(painted, keep), blendOnly, factors);
    }
    if (count >= 8)
        _mm256_storeu_si256(at, out);
    else
        _mm256_maskstore_epi32(ints, keep, out);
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

template <bool kUpright, bool kOpaque>
SOL_AVX2 void avx2Inner(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du,
                        int32_t dv, const Paint& shared) {
    const Paint paint = shared; // a local copy the stores below cannot alias
    const __m256i factors = factors16Of(paint);
    const __m256i inverse = inverseOf(paint);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us =
        _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
    __m256i vs =
        _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
    const __m256i du8 = _mm256_set1_epi32(du * 8), dv8 = _mm256_set1_epi32(dv * 8);
    const __m256i strideAndOne = _mm256_set1_epi32(1 << 16 | pic.stride);
    const __m256i highHalf = _mm256_set1_epi32(static_cast<int>(0xffff0000u));
    const __m256i mask = _mm256_set1_epi32(127);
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
        storeSamples16<kOpaque>(dst + i, _mm256_packs_epi32(s01, s23), _mm256_packs_epi32(s45, s67),
                                n - i, paint, factors, inverse);
        us = _mm256_add_epi32(us, du8);
        vs = _mm256_add_epi32(vs, dv8);
    }
}

// Upright, a row samples the same two picture rows throughout: blending them once per column
// leaves each pixel only its horizontal step. That pays while the row shrinks the picture at
// most twofold, so a run of kRun pixels reads at most 2 kRun + 2 columns.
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
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c * 4),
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

// Clear taps for the rows of an upright row that lie outside the picture: as many columns as
// one run blends.
alignas(32) constexpr uint32_t kClearRow[2 * kRun + 8] = {};

// blendRows for picture rows row and row + 1 and columns [c0, c0 + count), with the taps outside
// the picture clear, as the checked loop takes them: a row above or below it, the column left of
// it or right of it (c0 >= -1, c0 + count <= width + 1). So a row's edges need no checked
// samples.
SOL_AVX2 void blendRowsClear(uint16_t* out, const Picture& pic, int row, int c0, int count,
                             int wy) {
    const int from = std::clamp(c0, 0, pic.width), to = std::clamp(c0 + count, from, pic.width);
    auto rowAt = [&](int y) {
        return y >= 0 && y < pic.height ? pic.pixels + static_cast<ptrdiff_t>(y) * pic.stride + from
                                        : kClearRow;
    };
    std::fill(out, out + (from - c0) * 4, uint16_t{0});
    if (from < to) blendRows(out + (from - c0) * 4, rowAt(row), rowAt(row + 1), to - from, wy);
    std::fill(out + (to - c0) * 4, out + count * 4, uint16_t{0});
}

// The horizontal step of an upright row's pixels [from, to), from its run's blended columns
// (the run's first column is c0, its last c0 + lastColumn): us holds pixels from..from + 7's u.
template <bool kOpaque>
SOL_AVX2 inline void fromRun(uint32_t* dst, int from, int to, const uint16_t* columns, __m256i us,
                             int32_t du, int c0, int lastColumn, const Paint& paint,
                             __m256i factors, __m256i inverse) {
    // Left and right columns' channels of one pixel side by side, for madd.
    const __m256i pairs = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0,
                                           1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i du8 = _mm256_set1_epi32(du * 8);
    const __m256i base = _mm256_set1_epi32(c0);
    const __m256i lastOffset = _mm256_set1_epi32(lastColumn * 4);
    alignas(32) int32_t offsets[8];
    for (int i = from; i < to; i += 8) {
        const __m256i at = _mm256_slli_epi32(_mm256_sub_epi32(_mm256_srai_epi32(us, 16), base), 2);
        storeOffsets(offsets, at, lastOffset);
        const __m256i wxPair = horizontalWeights(us);
        storeSamples16<kOpaque>(dst + i,
                                _mm256_packs_epi32(fromColumns(columns, offsets, 0, wxPair, pairs),
                                                   fromColumns(columns, offsets, 2, wxPair, pairs)),
                                _mm256_packs_epi32(fromColumns(columns, offsets, 4, wxPair, pairs),
                                                   fromColumns(columns, offsets, 6, wxPair, pairs)),
                                to - i, paint, factors, inverse);
        us = _mm256_add_epi32(us, du8);
    }
}

// A whole upright row that shrinks at most twofold, its edges included, through blendRowsClear;
// pixels [opaqueFrom, opaqueTo) have every tap opaque.
SOL_AVX2 void avx2Upright(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v,
                          int32_t du, int opaqueFrom, int opaqueTo, const Paint& shared) {
    const Paint paint = shared; // a local copy the stores below cannot alias
    const __m256i factors = factors16Of(paint);
    const __m256i inverse = inverseOf(paint);
    const int row = v >> 16, wy = (v >> 9) & 127;
    const __m256i steps =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(du));
    alignas(32) uint16_t columns[(2 * kRun + 2 + 4) * 4];
    for (int i = 0; i < n;) {
        const int end = std::min(n, i + kRun);
        const int32_t first = u + i * du, last = u + (end - 1) * du;
        const int c0 = std::min(first, last) >> 16, c1 = (std::max(first, last) >> 16) + 1;
        blendRowsClear(columns, pic, row, c0, c1 - c0 + 1, wy);
        // Blended, opaque, blended: each part from where the last left off.
        const int a = std::clamp(opaqueFrom, i, end), b = std::clamp(opaqueTo, a, end);
        auto at = [&](int pixel) SOL_AVX2 {
            return _mm256_add_epi32(_mm256_set1_epi32(u + pixel * du), steps);
        };
        fromRun<false>(dst, i, a, columns, at(i), du, c0, c1 - c0 - 1, paint, factors, inverse);
        fromRun<true>(dst, a, b, columns, at(a), du, c0, c1 - c0 - 1, paint, factors, inverse);
        fromRun<false>(dst, b, end, columns, at(b), du, c0, c1 - c0 - 1, paint, factors, inverse);
        i = end;
    }
}

// Four pixels' columns of two picture rows blended by wy, as sample4x32's vertical step: four
// 16-bit channels a pixel, pixels 0 and 1 in the low half.
SOL_AVX2 inline __m256i vertical4(const uint32_t* top, const uint32_t* bottom, __m256i wy) {
    const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top)));
    const __m256i b =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom)));
    return _mm256_add_epi16(_mm256_slli_epi16(t, 7),
                            _mm256_mullo_epi16(_mm256_sub_epi16(b, t), wy));
}

// Each pixel's left column and the one right of it, weighed by one pair of horizontal weights,
// in vertical4's order and 16-bit channels.
SOL_AVX2 inline __m256i horizontal4(__m256i left, __m256i right, __m256i weights) {
    const __m256i even =
        _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(left, right), weights), 14);
    const __m256i odd =
        _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(left, right), weights), 14);
    return _mm256_packs_epi32(even, odd);
}

// Upright rows at the picture's own scale across (a step of one pixel): every pixel has the
// same horizontal weight, so eight pixels take the columns of their two picture rows as they
// lie, with nothing gathered; at whole-pixel columns (weight 0) only the vertical step is left.
template <bool kOpaque>
SOL_AVX2 void avx2UnitStep(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v,
                           int32_t du, int32_t /*dv: 0*/, const Paint& shared) {
    const Paint paint = shared; // a local copy the stores below cannot alias
    const __m256i factors = factors16Of(paint);
    const __m256i inverse = inverseOf(paint);
    const uint32_t* top = pic.pixels + static_cast<ptrdiff_t>(v >> 16) * pic.stride + (u >> 16);
    const uint32_t* bottom = top + pic.stride;
    const __m256i wy = _mm256_set1_epi16(static_cast<short>((v >> 9) & 127));
    const int wx = (u >> 9) & 127;
    const __m256i weights = _mm256_set1_epi32(wx << 16 | (128 - wx));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i first, second;
        if (wx == 0) {
            first = _mm256_srli_epi16(vertical4(top + i, bottom + i, wy), 7);
            second = _mm256_srli_epi16(vertical4(top + i + 4, bottom + i + 4, wy), 7);
        } else {
            first = horizontal4(vertical4(top + i, bottom + i, wy),
                                vertical4(top + i + 1, bottom + i + 1, wy), weights);
            second = horizontal4(vertical4(top + i + 4, bottom + i + 4, wy),
                                 vertical4(top + i + 5, bottom + i + 5, wy), weights);
        }
        // Packed, the quarters hold pixels [0 1 | 4 5 | 2 3 | 6 7]: put them back in order.
        const __m256i s = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8);
        storeSamples<kOpaque>(dst + i, s, 8, paint, factors, inverse);
    }
    // The last few would read a column past the last pixel's taps.
    if (i < n) avx2Upright(dst + i, n - i, pic, u + i * du, v, du, 0, kOpaque ? n - i : 0, paint);
}

template <bool kOpaque>
SOL_AVX2 void avx2Copy(uint32_t* dst, const uint32_t* src, int n, const Paint& shared) {
    const Paint paint = shared;
    const __m256i factors = factors16Of(paint);
    const __m256i inverse = inverseOf(paint);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        storeSamples<kOpaque>(dst + i,
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), 8,
                              paint, factors, inverse);
    if (i < n) {
        const __m256i keep =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        storeSamples<kOpaque>(dst + i,
                              _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), keep),
                              n - i, paint, factors, inverse);
    }
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

template SOL_AVX2 void avx2Inner<false, false>(uint32_t*, int, const Picture&, int32_t, int32_t,
                                               int32_t, int32_t, const Paint&);
template SOL_AVX2 void avx2Inner<true, false>(uint32_t*, int, const Picture&, int32_t, int32_t,
                                              int32_t, int32_t, const Paint&);
template SOL_AVX2 void avx2Inner<true, true>(uint32_t*, int, const Picture&, int32_t, int32_t,
                                             int32_t, int32_t, const Paint&);
template SOL_AVX2 void avx2UnitStep<false>(uint32_t*, int, const Picture&, int32_t, int32_t,
                                           int32_t, int32_t, const Paint&);
template SOL_AVX2 void avx2UnitStep<true>(uint32_t*, int, const Picture&, int32_t, int32_t, int32_t,
                                          int32_t, const Paint&);
template SOL_AVX2 void avx2Copy<false>(uint32_t*, const uint32_t*, int, const Paint&);
template SOL_AVX2 void avx2Copy<true>(uint32_t*, const uint32_t*, int, const Paint&);

} // namespace sol::compose::kernel
#endif
