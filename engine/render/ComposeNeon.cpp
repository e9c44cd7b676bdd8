// The four-pixel NEON loops of ARM64 (arm64-v8a requires NEON, so no test at run time). The
// loops themselves are ComposeFour.h's; here are NEON's pixels.
#include "engine/render/ComposeFour.h"

#if SOL_COMPOSE_NEON
namespace sol::compose::kernel {
namespace {

// mul255 on sixteen bytes at once.
inline uint8x16_t mul255x16(uint8x16_t x, uint8x16_t f) {
    const uint16x8_t round = vdupq_n_u16(0x80);
    const uint16x8_t lo = vmlal_u8(round, vget_low_u8(x), vget_low_u8(f));
    const uint16x8_t hi = vmlal_high_u8(round, x, f);
    return vcombine_u8(vshrn_n_u16(vaddq_u16(lo, vshrq_n_u16(lo, 8)), 8),
                       vshrn_n_u16(vaddq_u16(hi, vshrq_n_u16(hi, 8)), 8));
}

// Two picture rows' channels blended by wy, top * (128 - wy) + bottom * wy (at most 32640):
// the low eight bytes' and the high eight's.
inline uint16x8_t verticalLow(uint8x16_t top, uint8x16_t bottom, int wy) {
    return vmlal_u8(vmull_u8(vget_low_u8(top), vdup_n_u8(static_cast<uint8_t>(128 - wy))),
                    vget_low_u8(bottom), vdup_n_u8(static_cast<uint8_t>(wy)));
}
inline uint16x8_t verticalHigh(uint8x16_t top, uint8x16_t bottom, int wy) {
    return vmlal_high_u8(vmull_high_u8(top, vdupq_n_u8(static_cast<uint8_t>(128 - wy))), bottom,
                         vdupq_n_u8(static_cast<uint8_t>(wy)));
}

// A pixel's left and right columns' channels weighed, as four 32-bit channels.
inline uint32x4_t horizontal(uint16x4_t left, uint16x4_t right, int wx) {
    return vshrq_n_u32(vmlal_n_u16(vmull_n_u16(left, static_cast<uint16_t>(128 - wx)), right,
                                   static_cast<uint16_t>(wx)),
                       14);
}

struct Neon {
    using Pixels = uint8x16_t;
    using Sample = uint32x4_t;
    // No column pass: a NEON sample is already one widening multiply-add per pair of taps, and
    // with the pass rows took as many instructions or more (counted under emulation: 1.01 of
    // those without it for rows grown twofold, 1.10 for rows shrunk 1.3-fold).
    static constexpr int32_t kSeparableStep = 0;

    static Pixels load(const uint32_t* p) { return vld1q_u8(reinterpret_cast<const uint8_t*>(p)); }
    static void store(uint32_t* p, Pixels x) { vst1q_u8(reinterpret_cast<uint8_t*>(p), x); }
    static Pixels loadFirst(const uint32_t* p, int count) {
        uint32x4_t x = vld1q_lane_u32(p, vdupq_n_u32(0), 0);
        if (count > 1) x = vld1q_lane_u32(p + 1, x, 1);
        if (count > 2) x = vld1q_lane_u32(p + 2, x, 2);
        return vreinterpretq_u8_u32(x);
    }
    static void storeFirst(uint32_t* p, Pixels x, int count) {
        const uint32x4_t w = vreinterpretq_u32_u8(x);
        vst1q_lane_u32(p, w, 0);
        if (count > 1) vst1q_lane_u32(p + 1, w, 1);
        if (count > 2) vst1q_lane_u32(p + 2, w, 2);
    }

    using Factors = uint8x16_t;

    static Factors factorsOf(const Paint& p) {
        const uint8_t f[16] = {p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a,
                               p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a};
        return vld1q_u8(f);
    }
    static Factors spread(uint8_t f) { return vdupq_n_u8(f); }
    static Pixels mulBytes(Pixels x, Factors factors) { return mul255x16(x, factors); }
    static Pixels addBytes(Pixels d, Pixels s) { return vqaddq_u8(d, s); }
    static Pixels over(Pixels d, Pixels s) {
        const uint32x4_t a = vshrq_n_u32(vreinterpretq_u32_u8(s), 24);
        if (vmaxvq_u32(a) == 0) return d;
        if (vminvq_u32(a) == 255) return s;
        // Each pixel's 255 - alpha in all four of its bytes.
        const uint8x16_t ia = vmvnq_u8(vreinterpretq_u8_u32(vmulq_n_u32(a, 0x01010101u)));
        return vqaddq_u8(mul255x16(d, ia), s);
    }

    static Sample sample(const uint32_t* p, int stride, int wx, int wy) {
        const uint8x8_t top = vld1_u8(reinterpret_cast<const uint8_t*>(p));
        const uint8x8_t bottom = vld1_u8(reinterpret_cast<const uint8_t*>(p + stride));
        // Left pixel's channels in the low half, right pixel's in the high half.
        const uint16x8_t vert = vmlal_u8(vmull_u8(top, vdup_n_u8(static_cast<uint8_t>(128 - wy))),
                                         bottom, vdup_n_u8(static_cast<uint8_t>(wy)));
        return horizontal(vget_low_u16(vert), vget_high_u16(vert), wx);
    }
    static Pixels pack(Sample s0, Sample s1, Sample s2, Sample s3) {
        return vcombine_u8(vmovn_u16(vcombine_u16(vmovn_u32(s0), vmovn_u32(s1))),
                           vmovn_u16(vcombine_u16(vmovn_u32(s2), vmovn_u32(s3))));
    }

    static Pixels unitStep(const uint32_t* top, const uint32_t* bottom, int wy, int wx) {
        // Pixels 0 and 1's left columns, then 2 and 3's.
        const uint8x16_t t = load(top), b = load(bottom);
        const uint16x8_t left01 = verticalLow(t, b, wy), left23 = verticalHigh(t, b, wy);
        if (wx == 0) return vcombine_u8(vshrn_n_u16(left01, 7), vshrn_n_u16(left23, 7));
        const uint8x16_t tr = load(top + 1), br = load(bottom + 1);
        const uint16x8_t right01 = verticalLow(tr, br, wy), right23 = verticalHigh(tr, br, wy);
        return pack(horizontal(vget_low_u16(left01), vget_low_u16(right01), wx),
                    horizontal(vget_high_u16(left01), vget_high_u16(right01), wx),
                    horizontal(vget_low_u16(left23), vget_low_u16(right23), wx),
                    horizontal(vget_high_u16(left23), vget_high_u16(right23), wx));
    }
};

} // namespace

const SimdLoops& simdLoops() {
    static constexpr SimdLoops kLoops = four::loopsOver<Neon>();
    return kLoops;
}

} // namespace sol::compose::kernel
#endif
