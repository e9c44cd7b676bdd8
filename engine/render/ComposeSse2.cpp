// The four-pixel SSE2 loops: every x86-64 processor has them, and WebAssembly runs them
// through its own SIMD.
#include "engine/render/ComposeKernel.h"

#if SOL_COMPOSE_SSE2
namespace sol::compose::kernel {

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

void sse2Copy(uint32_t* dst, const uint32_t* src, int n, const Paint& paint) {
    const __m128i factors = factorsOf(paint);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(at, blend4(_mm_loadu_si128(at), s, paint, factors));
    }
    for (; i < n; ++i)
        put(dst[i], src[i], paint);
}

} // namespace sol::compose::kernel
#endif
