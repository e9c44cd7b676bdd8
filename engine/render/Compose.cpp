// The span loops' public face: the part of a row that needs checked taps, the plain C++ loop,
// and the choice of the instruction set's loop for the rest (ComposeKernel.h).
#include "engine/render/Compose.h"

#include "engine/render/ComposeKernel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace sol::compose {
namespace {

using namespace kernel;

// C++ division truncates towards zero, so a quotient with a remainder and differing signs is
// lowered by one: -7 / 2 is -3, floorDiv(-7, 2) is -4. b must not be 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Negating before and after turns the floor into a ceiling: ceilDiv(7, 2) = -floorDiv(-7, 2) = 4.
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// Narrows [first, last) to the steps i where lo <= base + i * step <= hi.
void narrow(int64_t base, int64_t step, int64_t lo, int64_t hi, int& first, int& last) {
    if (first >= last) return;
    // Works on inclusive ends. With base 0, step 3, lo 5, hi 10 and the range [0, 8), from becomes
    // ceil(5 / 3) = 2 and to becomes floor(10 / 3) = 3, leaving [2, 4), whose positions are 6 and
    // 9.
    int64_t from = first, to = last - 1;
    if (step == 0) {
        // A constant position is within the bounds for the whole range or for none of it;
        // returning here also keeps a zero step out of the divisions below.
        if (base < lo || base > hi) last = first;
        return;
    }
    if (step > 0) {
        from = std::max(from, ceilDiv(lo - base, step));
        to = std::min(to, floorDiv(hi - base, step));
    } else {
        // A negative step runs from hi down to lo, so hi limits the first step and lo the last.
        from = std::max(from, ceilDiv(hi - base, step));
        to = std::min(to, floorDiv(lo - base, step));
    }
    if (from > to) {
        last = first;
        return;
    }
    // Both ends lie within the incoming int range, so the casts lose nothing.
    first = static_cast<int>(from);
    last = static_cast<int>(to) + 1;
}

// Whether every tap of the samples i in [from, to) lies in clear pixels of the picture, as its
// rows' visible columns say (each rows[y] shifted by shift). Coordinates as affineRow's.
bool clearSpan(const Picture& pic, const std::pair<int, int>* rows, int shift, int64_t u, int64_t v,
               int32_t du, int32_t dv, int from, int to) {
    const int64_t ua = u + int64_t{from} * du, ub = u + int64_t{to - 1} * du;
    const int64_t va = v + int64_t{from} * dv, vb = v + int64_t{to - 1} * dv;
    // Taps are columns floor(u) and floor(u) + 1, rows floor(v) and floor(v) + 1.
    const int64_t x0 = std::min(ua, ub) >> 16, x1 = (std::max(ua, ub) >> 16) + 1;
    const int y0 = static_cast<int>(std::max<int64_t>(std::min(va, vb) >> 16, 0));
    const int y1 =
        static_cast<int>(std::min<int64_t>((std::max(va, vb) >> 16) + 1, pic.height - 1));
    for (int y = y0; y <= y1; ++y) {
        const auto& [first, last] = rows[y];
        if (first < last && x0 < last + shift && x1 >= first + shift) return false;
    }
    return true;
}

// Narrows [first, last) of a turned row past the leading and trailing pixels whose taps are all
// clear, a vector's width at a time: they would be left as they are anyway.
void trimClear(const Picture& pic, const Columns& columns, int64_t u, int64_t v, int32_t du,
               int32_t dv, int& first, int& last) {
    constexpr int kStep = 8;
    while (last - first >= kStep &&
           clearSpan(pic, columns.rows, columns.rowShift, u, v, du, dv, first, first + kStep))
        first += kStep;
    while (last - first >= kStep &&
           clearSpan(pic, columns.rows, columns.rowShift, u, v, du, dv, last - kStep, last))
        last -= kStep;
}

// u and v belong to dst[0], not to dst[first], so the spans before and after the inner part take
// the same arguments. Each position is computed afresh in 64 bits and cut to 32 only once it is
// known.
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

// The loop for pixels whose four taps are all inside the picture, and for those of them whose
// taps are all opaque (the same loop where the instruction set has no faster one).
struct InnerLoops {
    Inner any = &portableInner;
    Inner opaque = &portableInner;
};

InnerLoops innerLoops(Loop loop, const Picture& pic, int32_t du, int32_t dv) {
    if (loop == Loop::Portable) return {};
#if SOL_COMPOSE_AVX2
    // The AVX2 loops keep picture offsets in 32 bits and rows and columns in 16.
    const bool fits16 = pic.stride < 32768 && pic.height < 32768;
    if (loop == Loop::Best && hasAvx2() && fits16) {
        if (dv != 0) return {&avx2Inner<false, false>, &avx2Inner<false, false>};
        if (du == 1 << 16) return {&avx2UnitStep<false>, &avx2UnitStep<true>};
        return {&avx2Inner<true, false>, &avx2Inner<true, true>};
    }
#else
    (void)pic;
#endif
#if SOL_COMPOSE_SIMD
    // The same paths at four pixels a step.
    const SimdLoops& simd = simdLoops();
    if (dv != 0) return {simd.inner, simd.inner};
    if (du == 1 << 16) return {simd.unitStep, simd.unitStepOpaque};
    return {simd.upright, simd.uprightOpaque};
#else
    (void)du;
    (void)dv;
    return {};
#endif
}

// The loop that takes an upright row whole, its edges' taps outside the picture included, where
// the instruction set has one: (dst, n, picture, u, v, du, opaqueFrom, opaqueTo, paint), with
// every tap of pixels [opaqueFrom, opaqueTo) opaque. Otherwise null.
Whole wholeRowLoop(Loop loop, const Picture& pic, int32_t du, int32_t dv) {
#if SOL_COMPOSE_AVX2
    const bool fits16 = pic.stride < 32768 && pic.height < 32768;
    if (loop == Loop::Best && dv == 0 && du != 1 << 16 && du >= -kSeparableStep &&
        du <= kSeparableStep && hasAvx2() && fits16)
        return &avx2Upright;
#else
    (void)pic;
#endif
#if SOL_COMPOSE_SIMD
    // The four-pixel loops' column pass, where it pays.
    const SimdLoops& simd = simdLoops();
    if (loop != Loop::Portable && simd.wholeUpright && dv == 0 && du != 1 << 16 &&
        du >= -simd.separableStep && du <= simd.separableStep)
        return simd.wholeUpright;
#else
    (void)loop;
    (void)du;
    (void)dv;
#endif
    return nullptr;
}

// Narrows [first, last) of an upright row to the pixels whose taps all lie in the opaque
// columns; empty (last at first) when there are none.
void narrowToOpaque(int64_t u, int32_t du, const Picture& pic, const Columns& columns, int& first,
                    int& last) {
    const int x0 = std::max(columns.opaqueX0, 0), x1 = std::min(columns.opaqueX1, pic.width);
    if (x1 - x0 >= 2)
        narrow(u, du, int64_t{x0} << 16, (int64_t{x1 - 1} << 16) - 1, first, last);
    else
        last = first;
}

void affineRowWith(Loop loop, uint32_t* dst, int n, const Picture& pic, int64_t u, int64_t v,
                   int32_t du, int32_t dv, const Paint& paint, const Columns& columns) {
    const int visibleX0 = std::max(columns.visibleX0, 0);
    const int visibleX1 = std::min(columns.visibleX1, pic.width);
    if (n <= 0 || pic.width <= 0 || pic.height <= 0 || visibleX0 >= visibleX1) return;
    // Where any tap is inside the picture's visible columns...
    int first = 0, last = n;
    narrow(u, du, (int64_t{visibleX0 - 1} << 16) + 1, (int64_t{visibleX1} << 16) - 1, first, last);
    narrow(v, dv, -65535, (int64_t{pic.height} << 16) - 1, first, last);
    if (dv != 0 && columns.rows) trimClear(pic, columns, u, v, du, dv, first, last);
    if (first >= last) return;
    // ...and where all four are, so the inner loop needs no checks.
    int inFirst = first, inLast = last;
    narrow(u, du, 0, (int64_t{pic.width - 1} << 16) - 1, inFirst, inLast);
    narrow(v, dv, 0, (int64_t{pic.height - 1} << 16) - 1, inFirst, inLast);
    if (const Whole whole = wholeRowLoop(loop, pic, du, dv)) {
        int opaqueFirst = inFirst, opaqueLast = inLast;
        narrowToOpaque(u, du, pic, columns, opaqueFirst, opaqueLast);
        whole(dst + first, last - first, pic, static_cast<int32_t>(u + int64_t{first} * du),
              static_cast<int32_t>(v), du, opaqueFirst - first, opaqueLast - first, paint);
        return;
    }
    if (inFirst >= inLast) {
        checkedSpan(dst, first, last, pic, u, v, du, dv, paint);
        return;
    }
    checkedSpan(dst, first, inFirst, pic, u, v, du, dv, paint);
    const InnerLoops loops = innerLoops(loop, pic, du, dv);
    auto inner = [&](Inner fn, int from, int to) {
        if (from < to)
            fn(dst + from, to - from, pic, static_cast<int32_t>(u + int64_t{from} * du),
               static_cast<int32_t>(v + int64_t{from} * dv), du, dv, paint);
    };
    // Upright, where both columns of every tap are opaque.
    int opaqueFirst = inFirst, opaqueLast = inFirst;
    if (dv == 0 && loops.opaque != loops.any) {
        opaqueLast = inLast;
        narrowToOpaque(u, du, pic, columns, opaqueFirst, opaqueLast);
        if (opaqueFirst >= opaqueLast) opaqueFirst = opaqueLast = inFirst;
    }
    inner(loops.any, inFirst, opaqueFirst);
    inner(loops.opaque, opaqueFirst, opaqueLast);
    inner(loops.any, opaqueLast, inLast);
    checkedSpan(dst, inLast, last, pic, u, v, du, dv, paint);
}

} // namespace

// Multiplies the colour by the opacity ahead of time, because pixels are premultiplied: red 255 at
// opacity 128 gives r = 128 and a = 128. The initialiser's order is blue, green, red, alpha.
Paint Paint::of(uint8_t red, uint8_t green, uint8_t blue, uint8_t opacity, bool additive) {
    auto f = [opacity](uint8_t c) { return static_cast<uint8_t>(mul255(c, opacity)); };
    return {f(blue), f(green), f(red), opacity, additive};
}

void copyRow(uint32_t* dst, const uint32_t* src, int n, const Paint& paint, bool opaqueSource) {
    copyRowUsing(Loop::Best, dst, src, n, paint, opaqueSource);
}

void copyRowUsing(Loop loop, uint32_t* dst, const uint32_t* src, int n, const Paint& paint,
                  bool opaqueSource) {
    if (n <= 0) return;
    if (opaqueSource && paint.unchanged() && !paint.additive) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
#if SOL_COMPOSE_AVX2
    if (loop == Loop::Best && hasAvx2()) {
        if (opaqueSource)
            avx2Copy<true>(dst, src, n, paint);
        else
            avx2Copy<false>(dst, src, n, paint);
        return;
    }
#endif
#if SOL_COMPOSE_SIMD
    if (loop != Loop::Portable) {
        (opaqueSource ? simdLoops().copyOpaque : simdLoops().copy)(dst, src, n, paint);
        return;
    }
#endif
    for (int i = 0; i < n; ++i)
        put(dst[i], src[i], paint);
}

// Names the vector loop that Loop::Simd selects, fixed by the build; the run-time choice of AVX2
// does not alter it.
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
               int32_t dv, const Paint& paint, const Columns& columns) {
    affineRowWith(Loop::Best, dst, n, picture, u, v, du, dv, paint, columns);
}

void affineRowUsing(Loop loop, uint32_t* dst, int n, const Picture& picture, int64_t u, int64_t v,
                    int32_t du, int32_t dv, const Paint& paint, const Columns& columns) {
    affineRowWith(loop, dst, n, picture, u, v, du, dv, paint, columns);
}

} // namespace sol::compose
