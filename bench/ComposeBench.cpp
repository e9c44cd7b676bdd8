// The span loops alone, so processors without the rest of the benchmark's dependencies (an
// ARM64 build under emulation) can compare their vector loops with plain C++: the four-pixel
// one, and the best this processor has (with AVX2, or the column pass for upright rows). Each round
// draws the same turned, scaled, faded and tinted sprites with every loop in turn, so a busy
// machine slows them alike; the figures are medians over the rounds.
#include "engine/render/Compose.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using sol::compose::Loop;
using sol::compose::Paint;
using sol::compose::Picture;

constexpr int kWidth = 960, kHeight = 640, kSprite = 160, kSprites = 40;

struct Sprite {
    double inv[6]; // screen -> picture
    Paint paint;
};

std::vector<uint32_t> spritePicture(std::mt19937& rng) {
    std::vector<uint32_t> px(static_cast<size_t>(kSprite) * kSprite);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            // A disc with a soft rim: opaque body, blended edge, empty corners.
            const double r = std::hypot(x - kSprite / 2.0, y - kSprite / 2.0) / (kSprite / 2.0);
            const uint32_t a = r < 0.8 ? 255 : r < 1 ? static_cast<uint32_t>((1 - r) * 5 * 255) : 0;
            auto c = [&] { return static_cast<uint32_t>(byte(rng)) * a / 255; };
            px[static_cast<size_t>(y) * kSprite + x] = a << 24 | c() << 16 | c() << 8 | c();
        }
    return px;
}

std::vector<Sprite> sprites(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Sprite> out;
    for (int i = 0; i < kSprites; ++i) {
        const double turn = i % 2 ? unit(rng) * 6.2832 : 0, scale = 0.6 + unit(rng);
        const double c = std::cos(turn) / scale, s = std::sin(turn) / scale;
        const double cx = unit(rng) * kWidth, cy = unit(rng) * kHeight;
        Sprite sp{{c, -s, s, c, 0, 0}, Paint{}};
        sp.inv[4] = kSprite / 2.0 - (c * cx + s * cy);
        sp.inv[5] = kSprite / 2.0 - (-s * cx + c * cy);
        // A quarter faded, a quarter tinted, as in a scene.
        if (i % 4 == 1) sp.paint = Paint::of(255, 255, 255, 140, false);
        if (i % 4 == 2) sp.paint = Paint::of(250, 180, 90, 255, false);
        out.push_back(sp);
    }
    return out;
}

double drawMs(Loop loop, std::vector<uint32_t>& frame, const std::vector<uint32_t>& picture,
              const std::vector<Sprite>& all) {
    const Picture pic{picture.data(), kSprite, kSprite, kSprite};
    const auto start = std::chrono::steady_clock::now();
    for (const Sprite& sp : all) {
        const double* m = sp.inv;
        for (int y = 0; y < kHeight; ++y) {
            const double u = m[0] * 0.5 + m[2] * (y + 0.5) + m[4] - 0.5;
            const double v = m[1] * 0.5 + m[3] * (y + 0.5) + m[5] - 0.5;
            sol::compose::affineRowUsing(loop, frame.data() + static_cast<size_t>(y) * kWidth,
                                         kWidth, pic, std::llround(u * 65536),
                                         std::llround(v * 65536),
                                         static_cast<int32_t>(std::lround(m[0] * 65536)),
                                         static_cast<int32_t>(std::lround(m[1] * 65536)), sp.paint);
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::mt19937 rng(3);
    const std::vector<uint32_t> picture = spritePicture(rng);
    const std::vector<Sprite> all = sprites(rng);
    std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xff4080c0);
    std::vector<double> best, simd, plain;
    for (int r = 0; r < rounds; ++r) {
        best.push_back(drawMs(Loop::Best, frame, picture, all));
        simd.push_back(drawMs(Loop::Simd, frame, picture, all));
        plain.push_back(drawMs(Loop::Portable, frame, picture, all));
    }
    const double b = median(best), s = median(simd), p = median(plain);
    std::printf("%d sprites of %dx%d on %dx%d, median of %d rounds\n", kSprites, kSprite, kSprite,
                kWidth, kHeight, rounds);
    std::printf("%-10s %9.2f ms\n", "best", b);
    std::printf("%-10s %9.2f ms\n", sol::compose::simdName(), s);
    std::printf("%-10s %9.2f ms\n", "plain C++", p);
    std::printf("%s / plain C++: %.2f, best / plain C++: %.2f\n", sol::compose::simdName(), s / p,
                b / p);
    return 0;
}
