// The four-pixel span loops, written once for SSE2 (ComposeSse2.cpp) and NEON (ComposeNeon.cpp):
// how a row is walked, four pixels a step and its last ones under a mask, and the fast paths of
// upright rows, each over the few pixel operations an instruction set gives as `V`. They are
// the AVX2 loops' paths at half their width, and give the same pixels. Internal to the span
// loops: only the instruction sets' files include it.
//
// What V gives (all static and inline):
//   Pixels, four pixels; Sample, one pixel's four channels in 32 bits each.
//   load, store: four pixels; loadFirst, storeFirst: the first count (1..3) alone, nothing
//     past them read or written, the lanes beyond clear.
//   Factors, each byte's factor of four pixels: factorsOf(paint) its channels', spread(f) f
//     throughout; mulBytes(x, factors) each byte times its factor / 255, pixman's rounding;
//     addBytes(d, s) each byte saturated; over(d, s) OVER of four painted samples (any alpha).
//   sample(p, stride, wx, wy): a bilinear sample whose top left tap is p; pack: four samples.
//   kSeparableStep: the largest step of upright rows that the column pass pays for (0: none),
//     and for it: blendColumns4(out, top, bottom, wy), four columns of two picture rows
//     blended by wy as sample's vertical step, four 16-bit channels a column; fromColumns(pair,
//     wx), a sample from a column and the one right of it, so blended.
//   unitStep(top, bottom, wy, wx): four pixels at a step of one column, whose left taps are
//     top[0..4) and bottom[0..4) (and at wx 0 nothing right of them).
#pragma once

#include "engine/render/ComposeKernel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace sol::compose::kernel::four {

// A paint's blend of four samples (a local copy the stores cannot alias): any paints and
// blends them as blendPixel does; opaque does the same for samples known to be opaque, which
// painted all have the paint's own alpha, so nothing is tested; where that leaves the sample
// as it is over anything (OVER with the paint unchanged), it overwrites.
template <class V> class Blend {
public:
    explicit Blend(const Paint& paint)
        : paint_(paint), factors_(V::factorsOf(paint)),
          inverse_(V::spread(static_cast<uint8_t>(255 - paint.a))) {}
    [[nodiscard]] bool overwrites() const { return paint_.unchanged() && !paint_.additive; }
    [[nodiscard]] typename V::Pixels any(typename V::Pixels d, typename V::Pixels s) const {
        if (!paint_.unchanged()) s = V::mulBytes(s, factors_);
        return paint_.additive ? V::addBytes(d, s) : V::over(d, s);
    }
    [[nodiscard]] typename V::Pixels opaque(typename V::Pixels d, typename V::Pixels s) const {
        if (!paint_.unchanged()) s = V::mulBytes(s, factors_);
        return V::addBytes(paint_.additive ? d : V::mulBytes(d, inverse_), s);
    }

private:
    Paint paint_;
    typename V::Factors factors_, inverse_;
};

// Stores four samples onto dst (or its first count, fewer than four): known to be opaque, each
// overwrites or blends with the paint's alpha; otherwise with its own.
template <class V, bool kOpaque>
inline void store(uint32_t* dst, typename V::Pixels s, int count, const Blend<V>& blend) {
    auto blended = [&](typename V::Pixels d) {
        if constexpr (kOpaque)
            return blend.opaque(d, s);
        else
            return blend.any(d, s);
    };
    if (count >= 4) {
        if (kOpaque && blend.overwrites())
            V::store(dst, s);
        else
            V::store(dst, blended(V::load(dst)));
        return;
    }
    if (kOpaque && blend.overwrites())
        V::storeFirst(dst, s, count);
    else
        V::storeFirst(dst, blended(V::loadFirst(dst, count)), count);
}

// Every pixel sampled where it falls; upright (dv 0), all from the same two picture rows with
// one vertical weight.
template <class V, bool kUpright, bool kOpaque>
void inner(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du, int32_t dv,
           const Paint& paint) {
    const Blend<V> blend(paint);
    const uint32_t* row = pic.pixels + static_cast<ptrdiff_t>(v >> 16) * pic.stride;
    const int rowWy = (v >> 9) & 127;
    auto sampleAt = [&](int32_t su, int32_t sv) {
        if constexpr (kUpright)
            return V::sample(row + (su >> 16), pic.stride, (su >> 9) & 127, rowWy);
        else
            return V::sample(pic.pixels + static_cast<ptrdiff_t>(sv >> 16) * pic.stride +
                                 (su >> 16),
                             pic.stride, (su >> 9) & 127, (sv >> 9) & 127);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4, u += 4 * du, v += 4 * dv)
        store<V, kOpaque>(dst + i,
                          V::pack(sampleAt(u, v), sampleAt(u + du, v + dv),
                                  sampleAt(u + 2 * du, v + 2 * dv),
                                  sampleAt(u + 3 * du, v + 3 * dv)),
                          4, blend);
    if (i == n) return;
    // The last pixels under the mask: lanes past the row's end sample its last pixel again, so
    // nothing outside the picture is read.
    const int last = n - i - 1;
    auto lane = [&](int k) {
        const int at = std::min(k, last);
        return sampleAt(u + at * du, v + at * dv);
    };
    store<V, kOpaque>(dst + i, V::pack(lane(0), lane(1), lane(2), lane(3)), n - i, blend);
}

// Two picture rows blended by wy for `count` columns, four 16-bit channels a column.
template <class V>
inline void blendRows(uint16_t* out, const uint32_t* top, const uint32_t* bottom, int count,
                      int wy) {
    int c = 0;
    for (; c + 4 <= count; c += 4)
        V::blendColumns4(out + c * 4, top + c, bottom + c, wy);
    for (; c < count; ++c)
        for (int shift = 0, ch = 0; shift < 32; shift += 8, ++ch) {
            const uint32_t t = top[c] >> shift & 0xff, b = bottom[c] >> shift & 0xff;
            out[c * 4 + ch] = static_cast<uint16_t>(t * (128 - wy) + b * wy);
        }
}

// Upright rows that shrink the picture at most V::kSeparableStep-fold sample the same two
// picture rows throughout: those are blended once per column, kRun pixels at a time, and each
// pixel keeps only its horizontal step. The taps outside the picture (a row above or below it,
// the column left or right of it) are clear columns there, as the checked loop takes them, so
// such a row is one call, edges included, its blended, opaque and blended parts from the same
// columns.
inline constexpr int kRun = 256;
template <class V> constexpr int runColumns() {
    return static_cast<int>((int64_t{kRun} * V::kSeparableStep + 0xffff) >> 16) + 2;
}

// blendRows for picture rows row and row + 1 and columns [c0, c0 + count), the taps outside the
// picture clear (c0 >= -1, c0 + count <= width + 1).
template <class V>
void blendRowsClear(uint16_t* out, const Picture& pic, int row, int c0, int count, int wy) {
    alignas(16) static constexpr uint32_t kClear[runColumns<V>()] = {};
    const int from = std::clamp(c0, 0, pic.width), to = std::clamp(c0 + count, from, pic.width);
    auto rowAt = [&](int y) {
        return y >= 0 && y < pic.height ? pic.pixels + static_cast<ptrdiff_t>(y) * pic.stride + from
                                        : kClear;
    };
    std::fill(out, out + (from - c0) * 4, uint16_t{0});
    if (from < to) blendRows<V>(out + (from - c0) * 4, rowAt(row), rowAt(row + 1), to - from, wy);
    std::fill(out + (to - c0) * 4, out + count * 4, uint16_t{0});
}

// The horizontal step of an upright row's pixels [from, to) from its run's blended columns,
// whose first is column c0.
template <class V, bool kOpaque>
void fromRun(uint32_t* dst, int from, int to, const uint16_t* columns, int c0, int32_t u,
             int32_t du, const Blend<V>& blend) {
    auto at = [&](int32_t cu) {
        return V::fromColumns(columns + ((cu >> 16) - c0) * 4, (cu >> 9) & 127);
    };
    int i = from;
    int32_t su = u + from * du;
    for (; i + 4 <= to; i += 4, su += 4 * du)
        store<V, kOpaque>(dst + i, V::pack(at(su), at(su + du), at(su + 2 * du), at(su + 3 * du)),
                          4, blend);
    if (i == to) return;
    const int lastLane = to - i - 1;
    auto lane = [&](int k) { return at(su + std::min(k, lastLane) * du); };
    store<V, kOpaque>(dst + i, V::pack(lane(0), lane(1), lane(2), lane(3)), to - i, blend);
}

template <class V>
void wholeUpright(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du,
                  int opaqueFrom, int opaqueTo, const Paint& paint) {
    const Blend<V> blend(paint);
    const int row = v >> 16, wy = (v >> 9) & 127;
    alignas(16) uint16_t columns[runColumns<V>() * 4];
    for (int i = 0; i < n;) {
        const int end = std::min(n, i + kRun);
        const int32_t first = u + i * du, last = u + (end - 1) * du;
        const int c0 = std::min(first, last) >> 16, c1 = (std::max(first, last) >> 16) + 1;
        blendRowsClear<V>(columns, pic, row, c0, c1 - c0 + 1, wy);
        // Blended, opaque, blended: each part from where the last left off.
        const int a = std::clamp(opaqueFrom, i, end), b = std::clamp(opaqueTo, a, end);
        fromRun<V, false>(dst, i, a, columns, c0, u, du, blend);
        fromRun<V, true>(dst, a, b, columns, c0, u, du, blend);
        fromRun<V, false>(dst, b, end, columns, c0, u, du, blend);
        i = end;
    }
}

// Upright rows at the picture's own scale across (a step of one pixel): every pixel has the
// same horizontal weight, so four pixels take the columns of their two picture rows as they
// lie, nothing gathered; at whole-pixel columns only the vertical step is left.
template <class V, bool kOpaque>
void unitStep(uint32_t* dst, int n, const Picture& pic, int32_t u, int32_t v, int32_t du,
              int32_t dv, const Paint& paint) {
    const Blend<V> blend(paint);
    const uint32_t* top = pic.pixels + static_cast<ptrdiff_t>(v >> 16) * pic.stride + (u >> 16);
    const uint32_t* bottom = top + pic.stride;
    const int wy = (v >> 9) & 127, wx = (u >> 9) & 127;
    int i = 0;
    for (; i + 4 <= n; i += 4)
        store<V, kOpaque>(dst + i, V::unitStep(top + i, bottom + i, wy, wx), 4, blend);
    // The last few would read a column past the last pixel's taps.
    if (i < n) inner<V, true, kOpaque>(dst + i, n - i, pic, u + i * du, v, du, dv, paint);
}

template <class V, bool kOpaque>
void copy(uint32_t* dst, const uint32_t* src, int n, const Paint& paint) {
    const Blend<V> blend(paint);
    int i = 0;
    for (; i + 4 <= n; i += 4)
        store<V, kOpaque>(dst + i, V::load(src + i), 4, blend);
    if (i < n) store<V, kOpaque>(dst + i, V::loadFirst(src + i, n - i), n - i, blend);
}

// The loops over V, for Compose.cpp to choose among; the column pass where V has it.
template <class V> constexpr SimdLoops loopsOver() {
    SimdLoops loops{&inner<V, false, false>,
                    &inner<V, true, false>,
                    &inner<V, true, true>,
                    nullptr,
                    &unitStep<V, false>,
                    &unitStep<V, true>,
                    &copy<V, false>,
                    &copy<V, true>,
                    0};
    if constexpr (V::kSeparableStep > 0) {
        loops.wholeUpright = &wholeUpright<V>;
        loops.separableStep = V::kSeparableStep;
    }
    return loops;
}

} // namespace sol::compose::kernel::four
