// What the span loops of every instruction set share: the pixel arithmetic (pixman's
// rounding), bilinear samples, and the loops each instruction set's file gives.
// ComposeSse2.cpp, ComposeAvx2.cpp and ComposeNeon.cpp hold one set each (the four-pixel ones
// of SSE2 and NEON written once, in ComposeFour.h); Compose.cpp picks among them. Internal to
// the renderer.
//
// The AVX2 loops carry AVX2 as a function attribute, not as a flag of their file: a file built
// with -mavx2 would also build the inline functions it shares (these, and the standard
// library's) with AVX2, and the linker may keep that copy for everyone, on processors without.
#pragma once

#include "engine/render/Compose.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

namespace sol::compose::kernel {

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

using Inner = void (*)(uint32_t*, int, const Picture&, int32_t, int32_t, int32_t, int32_t,
                       const Paint&);
using Copy = void (*)(uint32_t*, const uint32_t*, int, const Paint&);
// A loop that takes an upright row whole, its edges' taps outside the picture included: (dst, n,
// picture, u, v, du, opaqueFrom, opaqueTo, paint), every tap of pixels [opaqueFrom, opaqueTo)
// opaque.
using Whole = void (*)(uint32_t*, int, const Picture&, int32_t, int32_t, int32_t, int, int,
                       const Paint&);

#if SOL_COMPOSE_SSE2 || SOL_COMPOSE_NEON
#define SOL_COMPOSE_SIMD 1
// The four-pixel loops of this build's instruction set (SSE2 on x86 and in WebAssembly, NEON
// on ARM64), each for the rows it serves; the opaque ones for taps all in opaque columns.
struct SimdLoops {
    Inner inner;                    // any row
    Inner upright, uprightOpaque;   // dv 0
    Whole wholeUpright;             // dv 0, |du| at most separableStep, not one pixel
    Inner unitStep, unitStepOpaque; // dv 0, du one picture pixel
    Copy copy, copyOpaque;          // copies; the source opaque
    // Upright rows whose step is at most this blend their two picture rows once per column,
    // whole (0: none do, where that does not pay).
    int32_t separableStep;
};
const SimdLoops& simdLoops();
#endif

#if SOL_COMPOSE_AVX2
#define SOL_AVX2 __attribute__((target("avx2")))
// Upright rows (dv 0) whose step is at most this many pixels blend their two picture rows
// once per column (avx2Upright); other rows sample each pixel (avx2Inner).
inline constexpr int32_t kSeparableStep = 2 << 16;
// kOpaque: every tap is known to be opaque (the caller's opaque columns).
template <bool kUpright, bool kOpaque>
SOL_AVX2 void avx2Inner(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du,
                        int32_t dv, const Paint& shared);
// A whole upright row, taps outside the picture clear, every tap of pixels
// [opaqueFrom, opaqueTo) opaque.
SOL_AVX2 void avx2Upright(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v,
                          int32_t du, int opaqueFrom, int opaqueTo, const Paint& shared);
// Upright rows whose step is exactly one picture pixel.
template <bool kOpaque>
SOL_AVX2 void avx2UnitStep(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v,
                           int32_t du, int32_t dv, const Paint& shared);
template <bool kOpaque>
SOL_AVX2 void avx2Copy(uint32_t* dst, const uint32_t* src, int n, const Paint& shared);
bool hasAvx2();
#endif

} // namespace sol::compose::kernel
