// The renderer's own span loops against pixman doing the same composite.
#include "engine/render/Compose.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace sol::compose {
namespace {

constexpr int kW = 96, kH = 80;

// A picture with opaque, half-transparent and empty parts, premultiplied.
std::vector<uint32_t> testPicture(int w, int h, std::mt19937& rng) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint32_t& p : px) {
        const int pick = byte(rng);
        const uint32_t a = pick < 60 ? 0 : pick < 160 ? 255 : static_cast<uint32_t>(byte(rng));
        auto c = [&] { return static_cast<uint32_t>(byte(rng)) * a / 255; };
        p = a << 24 | c() << 16 | c() << 8 | c();
    }
    return px;
}

int worstChannelGap(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>(a[i] >> shift & 0xff) -
                                             static_cast<int>(b[i] >> shift & 0xff)));
    return worst;
}

struct Draw {
    double inv[6]; // framebuffer -> picture: u = a x + c y + tx, v = b x + d y + ty
    uint8_t r, g, b, opacity;
    bool additive;
    [[nodiscard]] Paint paint() const { return Paint::of(r, g, b, opacity, additive); }
};

// What pixman makes of the draw: the picture (tinted by hand, as it has no tint) IN opacity,
// OVER or ADD onto the background.
std::vector<uint32_t> withPixman(const std::vector<uint32_t>& background,
                                 std::vector<uint32_t> picture, int pw, int ph, const Draw& d) {
    std::vector<uint32_t> out = background;
    for (uint32_t& p : picture) {
        auto m = [](uint32_t x, uint32_t f) {
            const uint32_t t = x * f + 0x80;
            return (t + (t >> 8)) >> 8;
        };
        p = (p & 0xff000000) | m(p >> 16 & 0xff, d.r) << 16 | m(p >> 8 & 0xff, d.g) << 8 |
            m(p & 0xff, d.b);
    }
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, out.data(), kW * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, pw, ph, picture.data(), pw * 4);
    pixman_f_transform f{};
    f.m[0][0] = d.inv[0];
    f.m[1][0] = d.inv[1];
    f.m[0][1] = d.inv[2];
    f.m[1][1] = d.inv[3];
    f.m[0][2] = d.inv[4];
    f.m[1][2] = d.inv[5];
    f.m[2][2] = 1;
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const pixman_color_t alpha{0, 0, 0, static_cast<uint16_t>(d.opacity * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&alpha);
    pixman_image_composite32(d.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0,
                             0, 0, 0, kW, kH);
    pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return out;
}

using RowFn = void (*)(uint32_t*, int, const Picture&, int64_t, int64_t, int32_t, int32_t,
                       const Paint&, const Columns&);

template <Loop kLoop>
void using_(uint32_t* dst, int n, const Picture& p, int64_t u, int64_t v, int32_t du, int32_t dv,
            const Paint& paint, const Columns&) {
    affineRowUsing(kLoop, dst, n, p, u, v, du, dv, paint);
}

std::vector<uint32_t> withOurs(RowFn row, const std::vector<uint32_t>& background,
                               const std::vector<uint32_t>& picture, int pw, int ph,
                               const Draw& d) {
    std::vector<uint32_t> out = background;
    const Picture pic{picture.data(), pw, pw, ph};
    const double* m = d.inv;
    for (int y = 0; y < kH; ++y) {
        const double u = m[0] * 0.5 + m[2] * (y + 0.5) + m[4] - 0.5;
        const double v = m[1] * 0.5 + m[3] * (y + 0.5) + m[5] - 0.5;
        row(out.data() + static_cast<size_t>(y) * kW, kW, pic, std::llround(u * 65536),
            std::llround(v * 65536), static_cast<int32_t>(std::lround(m[0] * 65536)),
            static_cast<int32_t>(std::lround(m[1] * 65536)), d.paint(), Columns{0, pw});
    }
    return out;
}

// Random turns, scales (mirrored too), tints, opacities and both blends on a noisy picture (the
// worst case for small differences in sample position): every loop stays within two levels of
// pixman on every channel of every pixel, edges included, three when tinted; and the loops
// agree exactly with each other.
TEST(Compose, AffineRowsMatchPixmanOnRandomTransforms) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    const std::vector<uint32_t> background = testPicture(kW, kH, rng);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int pw = 5 + static_cast<int>(unit(rng) * 40),
                  ph = 3 + static_cast<int>(unit(rng) * 40);
        const std::vector<uint32_t> picture = testPicture(pw, ph, rng);
        const double turn = round % 4 == 0 ? 0 : unit(rng) * 6.2832;
        const double scale = 0.4 + unit(rng) * 2.5;
        const double flip = round % 5 == 3 ? -1 : 1;
        // Inverse of: scale, turn, then move the picture's centre to a random point.
        const double c = std::cos(turn) / scale, s = std::sin(turn) / scale;
        const double cx = unit(rng) * kW, cy = unit(rng) * kH;
        Draw d{{c * flip, -s, s * flip, c, 0, 0}, 255, 255, 255, 255, round % 6 == 5};
        d.inv[4] = pw / 2.0 - (d.inv[0] * cx + d.inv[2] * cy);
        d.inv[5] = ph / 2.0 - (d.inv[1] * cx + d.inv[3] * cy);
        auto byte = [&] { return static_cast<uint8_t>(unit(rng) * 255.99); };
        if (round % 3 != 0) d.opacity = byte();
        if (round % 2 == 1) {
            d.r = byte();
            d.g = byte();
            d.b = byte();
        }
        const auto want = withPixman(background, picture, pw, ph, d);
        // Tinting the picture before sampling rounds once more than tinting the sample.
        const int tolerance = round % 2 == 1 ? 3 : 2;
        const auto best = withOurs(&affineRow, background, picture, pw, ph, d);
        EXPECT_LE(worstChannelGap(best, want), tolerance);
        EXPECT_EQ(withOurs(&using_<Loop::Simd>, background, picture, pw, ph, d), best);
        EXPECT_EQ(withOurs(&using_<Loop::Portable>, background, picture, pw, ph, d), best);
    }
}

// The vector loops held to the plain one: the best this processor has (AVX2 where it has it)
// and its four-pixel ones (SSE2, NEON; what older x86 processors and the browser run).
constexpr Loop kVectorLoops[] = {Loop::Best, Loop::Simd};
const char* loopName(Loop loop) {
    return loop == Loop::Best ? "best loop" : loop == Loop::Simd ? simdName() : "plain C++";
}

// Rows of every length, long ones too, at steps that shrink past twofold, exactly twofold, less,
// none (at whole columns and between them), enlarge and mirror, upright and turned, starting
// inside the picture or with taps left of it (right of it, mirrored), on rows inside it and on
// rows whose upper or lower taps are above or below it: each vector loop gives the plain loop's
// pixels, and nothing past a row's end is touched.
TEST(Compose, LoopsAgreeOnRowsOfEveryLength) {
    std::mt19937 rng(3);
    constexpr int kPw = 700, kPh = 5, kSlack = 16;
    const std::vector<uint32_t> picture = testPicture(kPw, kPh, rng);
    const Picture pic{picture.data(), kPw, kPw, kPh};
    std::vector<int> lengths{255, 256, 257, 520, 1100};
    for (int n = 1; n <= 17; ++n)
        lengths.push_back(n);
    const Paint paints[] = {Paint{}, Paint::of(200, 90, 30, 140, false),
                            Paint::of(10, 250, 128, 77, true)};
    for (const double step : {0.3, 0.5, 0.73, 1.0, 1.37, 3.0, -0.45, -1.0, -2.0})
        for (const double turn : {0.0, 0.013}) {
            const auto du = static_cast<int32_t>(std::lround(step * 65536));
            const auto dv = static_cast<int32_t>(std::lround(turn * 65536));
            for (const int n : lengths)
                for (const bool wholeColumns : {false, true})
                    for (const bool fromOutside : {false, true})
                        for (const int64_t v : {int64_t{65536 + 40000}, int64_t{-30000},
                                                (kPh - 1) * int64_t{65536} + 20000}) {
                            SCOPED_TRACE(testing::Message()
                                         << "step " << step << " turn " << turn << " n " << n
                                         << " whole columns " << wholeColumns << " from outside "
                                         << fromOutside << " v " << v);
                            // The row runs through the picture and out of its far side.
                            const int64_t inside =
                                step > 0 ? 3 * 65536 + 12345 : (kPw - 4) * int64_t{65536} + 777;
                            const int64_t outside =
                                step > 0 ? -40000 : (kPw - 1) * int64_t{65536} + 30000;
                            const int64_t u = (fromOutside ? outside : inside) &
                                              (wholeColumns ? ~int64_t{0xffff} : ~int64_t{0});
                            const Paint& paint = paints[static_cast<size_t>(n) % 3];
                            const std::vector<uint32_t> background =
                                testPicture(n + kSlack, 1, rng);
                            std::vector<uint32_t> plain = background;
                            affineRowUsing(Loop::Portable, plain.data(), n, pic, u, v, du, dv,
                                           paint);
                            for (const Loop loop : kVectorLoops) {
                                SCOPED_TRACE(loopName(loop));
                                std::vector<uint32_t> fast = background;
                                affineRowUsing(loop, fast.data(), n, pic, u, v, du, dv, paint);
                                EXPECT_EQ(fast, plain);
                                EXPECT_TRUE(std::equal(fast.begin() + n, fast.end(),
                                                       background.begin() + n));
                            }
                        }
        }
}

// A picture with an opaque body: columns [x0, x1) of rows [kBodyY0, kBodyY1) are opaque noise,
// framed by a rim of partly clear pixels one pixel wide (where the picture has room for it) and
// a clear margin, so a loop that takes one pixel too many as opaque gives other pixels.
constexpr int kBodyY0 = 3, kBodyY1 = 9;
std::vector<uint32_t> bodyPicture(int w, int h, int x0, int x1, std::mt19937& rng) {
    std::vector<uint32_t> px = testPicture(w, h, rng);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[static_cast<size_t>(y) * w + x];
            const bool body = x >= x0 && x < x1 && y >= kBodyY0 && y < kBodyY1;
            const bool rim = x >= x0 - 1 && x <= x1 && y >= kBodyY0 - 1 && y <= kBodyY1;
            if (body) {
                p |= 0xff000000;
            } else if (rim) {
                const auto a = static_cast<uint32_t>(1 + byte(rng) % 254);
                p = a << 24 | (p & 0xffffff & (a * 0x010101));
            }
        }
    return px;
}

// Upright rows told which columns are opaque store their opaque samples unblended: at every
// step (shrinking past twofold, twofold, less, none, at whole pixels, growing, mirrored), start,
// length (every tail under the mask) and paint they give exactly the plain loop's pixels, rim
// and margins included, and touch nothing past the row; so also where the opaque columns reach
// the picture's edges, and the opaque part of a row ends where its taps leave the picture.
TEST(Compose, OpaqueColumnsGiveThePlainLoopsPixels) {
    std::mt19937 rng(17);
    constexpr int kPw = 340, kPh = 12, kSlack = 16;
    const Paint paints[] = {Paint{}, Paint::of(255, 255, 255, 150, false),
                            Paint::of(200, 90, 30, 255, false), Paint::of(10, 250, 128, 77, true),
                            Paint::of(255, 255, 255, 255, true)};
    for (const auto& [x0, x1] : {std::pair{6, 331}, std::pair{0, kPw}}) {
        const std::vector<uint32_t> picture = bodyPicture(kPw, kPh, x0, x1, rng);
        const Picture pic{picture.data(), kPw, kPw, kPh};
        const Columns body{0, kPw, x0, x1};
        for (const double step :
             {0.31, 0.5, 0.85, 1.0, 1.0 / 1.02, 1.37, 1.7, 2.0, 3.3, -0.6, -1.0})
            for (const int64_t fraction : {int64_t{0}, int64_t{21000}, int64_t{65535}})
                for (const int startColumn : {-3, 0, 5, 6, 40})
                    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 400}) {
                        SCOPED_TRACE(testing::Message() << "body " << x0 << ".." << x1 << " step "
                                                        << step << " fraction " << fraction
                                                        << " start " << startColumn << " n " << n);
                        const auto du = static_cast<int32_t>(std::lround(step * 65536));
                        const int64_t u =
                            (step > 0 ? int64_t{startColumn} : int64_t{kPw - 1 - startColumn}) *
                                65536 +
                            fraction;
                        // Rows in the body only, and rows whose lower tap is on the rim.
                        for (const int64_t v :
                             {int64_t{4} * 65536 + 9000, int64_t{8} * 65536 + 300}) {
                            const Paint& paint = paints[static_cast<size_t>(n + startColumn) % 5];
                            const std::vector<uint32_t> background =
                                testPicture(n + kSlack, 1, rng);
                            std::vector<uint32_t> plain = background;
                            affineRowUsing(Loop::Portable, plain.data(), n, pic, u, v, du, 0,
                                           paint);
                            const Columns columns = v >> 16 == 8 ? Columns{0, kPw, x0, x0} : body;
                            for (const Loop loop : kVectorLoops) {
                                SCOPED_TRACE(loopName(loop));
                                std::vector<uint32_t> fast = background;
                                affineRowUsing(loop, fast.data(), n, pic, u, v, du, 0, paint,
                                               columns);
                                ASSERT_EQ(fast, plain);
                            }
                        }
                    }
    }
}

// A row cut by a clip starts anywhere along the picture with the coordinates it has there:
// upright at the picture's own scale across (whole columns and between them), shrunk twofold and
// grown, from every column of a small picture and every length, into and past its far edge,
// each vector loop gives the plain loop's pixels and touches nothing past the row.
TEST(Compose, RowsCutAnywhereGiveThePlainLoopsPixels) {
    std::mt19937 rng(23);
    constexpr int kPw = 13, kPh = 4, kSlack = 8;
    const std::vector<uint32_t> picture = testPicture(kPw, kPh, rng);
    const Picture pic{picture.data(), kPw, kPw, kPh};
    const Paint paints[] = {Paint{}, Paint::of(255, 255, 255, 150, false),
                            Paint::of(10, 250, 128, 77, true)};
    for (const double step : {1.0, -1.0, 2.0, 0.5})
        for (const int64_t fraction : {int64_t{0}, int64_t{1}, int64_t{40000}})
            for (int column = -2; column < kPw + 1; ++column)
                for (int n = 1; n <= 2 * kPw; ++n) {
                    SCOPED_TRACE(testing::Message() << "step " << step << " fraction " << fraction
                                                    << " column " << column << " n " << n);
                    const auto du = static_cast<int32_t>(std::lround(step * 65536));
                    const int64_t u = int64_t{column} * 65536 + fraction;
                    const int64_t v = 65536 + 21000;
                    const Paint& paint = paints[static_cast<size_t>(n + column + 2) % 3];
                    const std::vector<uint32_t> background = testPicture(n + kSlack, 1, rng);
                    std::vector<uint32_t> plain = background;
                    affineRowUsing(Loop::Portable, plain.data(), n, pic, u, v, du, 0, paint);
                    for (const Loop loop : kVectorLoops) {
                        SCOPED_TRACE(loopName(loop));
                        std::vector<uint32_t> fast = background;
                        affineRowUsing(loop, fast.data(), n, pic, u, v, du, 0, paint);
                        ASSERT_EQ(fast, plain);
                    }
                }
}

// Plain copies: opaque sources copied, others blended exactly as the plain C++ affine loop
// blends them (so the vector copy loops are held to the same pixels), by every loop; opaque
// sources under a paint blended with the paint's own alpha, the same pixels again.
TEST(Compose, CopyRowMatchesASampleAtWholePixels) {
    std::mt19937 rng(5);
    const std::vector<uint32_t> background = testPicture(kW, 1, rng);
    const std::vector<uint32_t> picture = testPicture(kW, 2, rng);
    std::vector<uint32_t> opaque = picture;
    for (uint32_t& p : opaque)
        p |= 0xff000000;
    for (const Paint& paint :
         {Paint{}, Paint::of(200, 90, 30, 140, false), Paint::of(255, 255, 255, 255, true),
          Paint::of(10, 250, 128, 77, true), Paint::of(255, 255, 255, 1, false)}) {
        // Every length up to two vector steps and one more, and the whole row; past n untouched.
        for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, kW - 1})
            for (const bool opaqueSource : {false, true}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " opaque " << opaqueSource);
                const std::vector<uint32_t>& source = opaqueSource ? opaque : picture;
                std::vector<uint32_t> sampled = background;
                // Whole-pixel coordinates give weights of zero: the sample is the pixel itself.
                affineRowUsing(Loop::Portable, sampled.data(), n, Picture{source.data(), kW, kW, 2},
                               0, 0, 65536, 0, paint);
                for (const Loop loop : {Loop::Best, Loop::Simd, Loop::Portable}) {
                    SCOPED_TRACE(loopName(loop));
                    std::vector<uint32_t> copied = background;
                    copyRowUsing(loop, copied.data(), source.data(), n, paint, opaqueSource);
                    EXPECT_EQ(copied, sampled);
                    EXPECT_TRUE(
                        std::equal(copied.begin() + n, copied.end(), background.begin() + n));
                }
            }
    }
    std::vector<uint32_t> row = background;
    copyRow(row.data(), opaque.data(), kW, Paint{}, true);
    EXPECT_TRUE(std::equal(row.begin(), row.end(), opaque.begin()));
}

} // namespace
} // namespace sol::compose
