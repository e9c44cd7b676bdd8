// The four-pixel SSE2 loops: every x86-64 processor has them, and WebAssembly runs them
// through its own SIMD. The loops themselves are ComposeFour.h's; here are SSE2's pixels.
#include "engine/render/ComposeFour.h"

#if SOL_COMPOSE_SSE2
namespace sol::compose::kernel {
namespace {

// mul255 on eight 16-bit channels. (t + (t >> 8)) >> 8 is t * 257 >> 16 for every t there is:
// one multiply natively, but wasm SIMD has no high multiply, and the two widening ones and
// the shuffle it takes instead cost more than the shifts (1.06-1.12 of their time under node).
inline __m128i mul255x8(__m128i x, __m128i f) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(0x80));
#if defined(__EMSCRIPTEN__)
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
#else
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
#endif
}

// Two picture rows' channels (16 bits each) blended by wy: top * 128 + (bottom - top) * wy
// wraps in 16 bits but ends inside 0..32640, top * (128 - wy) + bottom * wy.
inline __m128i vertical(__m128i top, __m128i bottom, __m128i wy) {
    return _mm_add_epi16(_mm_slli_epi16(top, 7), _mm_mullo_epi16(_mm_sub_epi16(bottom, top), wy));
}

// A pixel's left and right columns' channels (16 bits each, left in the low half) weighed.
inline __m128i horizontal(__m128i leftRight, int wx) {
    const __m128i pairs = _mm_unpacklo_epi16(leftRight, _mm_srli_si128(leftRight, 8));
    return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(wx << 16 | (128 - wx))), 14);
}

struct Sse2 {
    using Pixels = __m128i;
    using Sample = __m128i;
    // The column pass pays up to shrinking twofold: natively and in the browser, rows grown
    // twofold take 0.8 of the time without it, shrunk 1.9-fold 0.93-0.96.
    static constexpr int32_t kSeparableStep = 2 << 16;

    static Pixels load(const uint32_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static void store(uint32_t* p, Pixels x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x); }
    static Pixels loadFirst(const uint32_t* p, int count) {
        const __m128i first = count == 1 ? _mm_cvtsi32_si128(static_cast<int>(p[0]))
                                         : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        return count == 3 ? _mm_unpacklo_epi64(first, _mm_cvtsi32_si128(static_cast<int>(p[2])))
                          : first;
    }
    static void storeFirst(uint32_t* p, Pixels x, int count) {
        if (count == 1) {
            p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(x));
            return;
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), x);
        if (count == 3) p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x, 8)));
    }

    using Factors = __m128i; // eight 16-bit factors: two pixels' channels

    static Factors factorsOf(const Paint& p) {
        return _mm_setr_epi16(p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a);
    }
    static Factors spread(uint8_t f) { return _mm_set1_epi16(f); }
    static Pixels mulBytes(Pixels x, Factors factors) {
        const __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(mul255x8(_mm_unpacklo_epi8(x, zero), factors),
                                mul255x8(_mm_unpackhi_epi8(x, zero), factors));
    }
    static Pixels addBytes(Pixels d, Pixels s) { return _mm_adds_epu8(d, s); }
    static Pixels over(Pixels d, Pixels s) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i a = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) return d;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xffff) return s;
        const __m128i ia = _mm_sub_epi32(_mm_set1_epi32(255), a);
        const __m128i ia2 = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
        const __m128i lo = mul255x8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(ia2, ia2));
        const __m128i hi = mul255x8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(ia2, ia2));
        return _mm_adds_epu8(_mm_packus_epi16(lo, hi), s);
    }

    static Sample sample(const uint32_t* p, int stride, int wx, int wy) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i top =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
        const __m128i bottom =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
        return horizontal(vertical(top, bottom, _mm_set1_epi16(static_cast<short>(wy))), wx);
    }
    static Pixels pack(Sample s0, Sample s1, Sample s2, Sample s3) {
        return _mm_packus_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
    }

    static void blendColumns4(uint16_t* out, const uint32_t* top, const uint32_t* bottom, int wy) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i w = _mm_set1_epi16(static_cast<short>(wy));
        const __m128i t = load(top), b = load(bottom);
        auto* at = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(at, vertical(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero), w));
        _mm_storeu_si128(at + 1,
                         vertical(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero), w));
    }
    static Sample fromColumns(const uint16_t* pair, int wx) {
        return horizontal(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pair)), wx);
    }

    static Pixels unitStep(const uint32_t* top, const uint32_t* bottom, int wy, int wx) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i w = _mm_set1_epi16(static_cast<short>(wy));
        // Pixels 0 and 1's left columns, then 2 and 3's.
        const __m128i t = load(top), b = load(bottom);
        const __m128i left01 = vertical(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero), w);
        const __m128i left23 = vertical(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero), w);
        if (wx == 0) return _mm_packus_epi16(_mm_srli_epi16(left01, 7), _mm_srli_epi16(left23, 7));
        const __m128i tr = load(top + 1), br = load(bottom + 1);
        const __m128i right01 =
            vertical(_mm_unpacklo_epi8(tr, zero), _mm_unpacklo_epi8(br, zero), w);
        const __m128i right23 =
            vertical(_mm_unpackhi_epi8(tr, zero), _mm_unpackhi_epi8(br, zero), w);
        const __m128i weights = _mm_set1_epi32(wx << 16 | (128 - wx));
        auto weigh = [&](__m128i pairs) {
            return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 14);
        };
        return pack(
            weigh(_mm_unpacklo_epi16(left01, right01)), weigh(_mm_unpackhi_epi16(left01, right01)),
            weigh(_mm_unpacklo_epi16(left23, right23)), weigh(_mm_unpackhi_epi16(left23, right23)));
    }
};

} // namespace

const SimdLoops& simdLoops() {
    static constexpr SimdLoops kLoops = four::loopsOver<Sse2>();
    return kLoops;
}

} // namespace sol::compose::kernel
#endif
