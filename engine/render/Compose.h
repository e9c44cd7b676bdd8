// The renderer's own span loops for premultiplied a8r8g8b8: plain copies and bilinear affine
// samples, each multiplied by opacity and tint and blended OVER or ADD in one pass. They beat
// pixman on turned pictures (its general affine path samples pixel by pixel without SIMD) and
// match it elsewhere; SSE2 (and AVX2 where present) on x86, NEON on ARM64, plain C++ elsewhere.
#pragma once

#include <cstdint>
#include <utility>

namespace sol::compose {

// What every source pixel is multiplied by before blending, per channel, 0..255.
struct Paint {
    uint8_t b = 255, g = 255, r = 255, a = 255;
    bool additive = false;
    [[nodiscard]] bool unchanged() const { return (b & g & r & a) == 255; }
    // Tint (straight colour) and opacity as one multiplier, as pixman's solid mask would.
    static Paint of(uint8_t red, uint8_t green, uint8_t blue, uint8_t opacity, bool additive);
};

// A rectangle of pixels: width x height, rows stride pixels apart.
struct Picture {
    const uint32_t* pixels = nullptr;
    int stride = 0;
    int width = 0, height = 0;
};

// Blends src[0..n) onto dst[0..n). An opaque source (every pixel) with an unchanged paint is
// copied, with another paint blended without testing each pixel.
void copyRow(uint32_t* dst, const uint32_t* src, int n, const Paint& paint, bool opaqueSource);

// What the caller knows of the picture's columns on the rows an upright row (dv 0) samples:
// taps left of visibleX0 or from visibleX1 on are clear, taps in [opaqueX0, opaqueX1) opaque.
// Turned rows use the visible columns only as columns of the whole picture, and rows, when
// given: each picture row y's visible columns, [rows[y].first, rows[y].second) + rowShift (an
// empty pair for a clear row), so a turned row leaves out the clear corners of its picture.
struct Columns {
    int visibleX0 = 0, visibleX1 = INT32_MAX;
    int opaqueX0 = 0, opaqueX1 = 0;
    const std::pair<int, int>* rows = nullptr;
    int rowShift = 0;
};

// Blends dst[0..n) with bilinear samples of the picture, pixman's way: 16.16 fixed-point
// coordinates already less half a pixel (u, v for dst[0], stepping by du, dv), taps outside
// the picture transparent, 7-bit weights. Pixels whose samples are all outside are untouched,
// and so are those whose taps all lie in clear columns; pixels whose taps all lie in opaque
// columns are stored without testing their samples (the same pixels, sooner).
void affineRow(uint32_t* dst, int n, const Picture& picture, int64_t u, int64_t v, int32_t du,
               int32_t dv, const Paint& paint, const Columns& columns = {});

// The same with a chosen loop, whatever the processor has (for tests and benchmarks): the best
// it has; its four-pixel vector loop (SSE2 on x86, NEON on ARM64; plain C++ on others); or
// plain C++. All give the same pixels.
enum class Loop { Best, Simd, Portable };
// Which vector loop `Simd` stands for here: "SSE2", "NEON" or "none".
[[nodiscard]] const char* simdName();
void affineRowUsing(Loop loop, uint32_t* dst, int n, const Picture& picture, int64_t u, int64_t v,
                    int32_t du, int32_t dv, const Paint& paint, const Columns& columns = {});
void copyRowUsing(Loop loop, uint32_t* dst, const uint32_t* src, int n, const Paint& paint,
                  bool opaqueSource);

} // namespace sol::compose
