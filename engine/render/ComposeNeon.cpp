// The four-pixel NEON loops of ARM64 (arm64-v8a requires NEON, so no test at run time).
#include "engine/render/ComposeKernel.h"

#if SOL_COMPOSE_NEON
namespace sol::compose::kernel {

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

} // namespace sol::compose::kernel
#endif
