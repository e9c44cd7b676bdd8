// The span loops alone, so processors without the rest of the benchmark's dependencies (an
// ARM64 build under emulation, the browser build under node) can compare their vector loops
// with plain C++: the four-pixel ones, and the best this processor has (AVX2 where it has it).
// Two sets of sprites: turned, scaled, faded and tinted ones, told nothing of their pictures;
// and upright ones told each row's opaque and visible columns as the renderer tells them, a
// third breathing on one axis (scale (1, 1.02): a step of one picture pixel across), a third
// shrunk, a third grown. Each round draws every set with every loop in turn, so a busy machine
// slows them alike; the figures are medians over the rounds.
// Usage: lagovine-compose-bench [ROUNDS] [turned|upright|both (default)] [best|simd|plain|all
// (default)|none]: one set or loop alone, to count its instructions under emulation (none
// draws nothing: what the count of the set-up alone is).
#include "engine/render/Compose.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace {

using sol::compose::Columns;
using sol::compose::Loop;
using sol::compose::Paint;
using sol::compose::Picture;

constexpr int kWidth = 960, kHeight = 640, kSprite = 160, kSprites = 40;

struct Sprite {
    double inv[6]; // screen -> picture
    Paint paint;
};

// A disc with a soft rim: opaque body, blended edge, empty corners; and each row's visible and
// opaque columns, as the renderer keeps them with a picture.
struct Disc {
    std::vector<uint32_t> pixels;
    std::vector<std::pair<int, int>> visible, opaque;
};

Disc discPicture(std::mt19937& rng) {
    Disc disc;
    disc.pixels.resize(static_cast<size_t>(kSprite) * kSprite);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < kSprite; ++y) {
        std::pair<int, int> visible{kSprite, 0}, opaque{kSprite, 0};
        for (int x = 0; x < kSprite; ++x) {
            const double r = std::hypot(x - kSprite / 2.0, y - kSprite / 2.0) / (kSprite / 2.0);
            const uint32_t a = r < 0.8 ? 255 : r < 1 ? static_cast<uint32_t>((1 - r) * 5 * 255) : 0;
            auto c = [&] { return static_cast<uint32_t>(byte(rng)) * a / 255; };
            disc.pixels[static_cast<size_t>(y) * kSprite + x] =
                a << 24 | c() << 16 | c() << 8 | c();
            if (a > 0) visible = {std::min(visible.first, x), x + 1};
            if (a == 255) opaque = {std::min(opaque.first, x), x + 1};
        }
        disc.visible.push_back(visible);
        disc.opaque.push_back(opaque);
    }
    return disc;
}

// A quarter faded, a quarter tinted, as in a scene.
Paint paintOf(int i) {
    if (i % 4 == 1) return Paint::of(255, 255, 255, 140, false);
    if (i % 4 == 2) return Paint::of(250, 180, 90, 255, false);
    return Paint{};
}

std::vector<Sprite> turnedSprites(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Sprite> out;
    for (int i = 0; i < kSprites; ++i) {
        const double turn = i % 2 ? unit(rng) * 6.2832 : 0, scale = 0.6 + unit(rng);
        const double c = std::cos(turn) / scale, s = std::sin(turn) / scale;
        const double cx = unit(rng) * kWidth, cy = unit(rng) * kHeight;
        Sprite sp{{c, -s, s, c, 0, 0}, paintOf(i)};
        sp.inv[4] = kSprite / 2.0 - (c * cx + s * cy);
        sp.inv[5] = kSprite / 2.0 - (-s * cx + c * cy);
        out.push_back(sp);
    }
    return out;
}

std::vector<Sprite> uprightSprites(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Sprite> out;
    for (int i = 0; i < kSprites; ++i) {
        const double sx = i % 3 == 0 ? 1 : i % 3 == 1 ? 0.6 + unit(rng) * 0.4 : 1 + unit(rng) * 0.8;
        const double sy = i % 3 == 0 ? 1.02 : sx;
        const double cx = unit(rng) * kWidth, cy = unit(rng) * kHeight;
        Sprite sp{{1 / sx, 0, 0, 1 / sy, 0, 0}, paintOf(i)};
        sp.inv[4] = kSprite / 2.0 - cx / sx;
        sp.inv[5] = kSprite / 2.0 - cy / sy;
        // Half the breathing sprites stand at whole pixels across (placed on the pixel grid).
        if (i % 6 == 0) sp.inv[4] = std::round(sp.inv[4]);
        out.push_back(sp);
    }
    return out;
}

// Visible where either of a row's two picture rows is, opaque where both are.
Columns columnsOf(const Disc& disc, int64_t v) {
    Columns columns{kSprite, 0, 0, kSprite};
    for (const int64_t row : {v >> 16, (v >> 16) + 1}) {
        if (row < 0 || row >= kSprite) {
            columns.opaqueX1 = 0;
            continue;
        }
        const auto at = static_cast<size_t>(row);
        columns.opaqueX0 = std::max(columns.opaqueX0, disc.opaque[at].first);
        columns.opaqueX1 = std::min(columns.opaqueX1, disc.opaque[at].second);
        if (disc.visible[at].first >= disc.visible[at].second) continue;
        columns.visibleX0 = std::min(columns.visibleX0, disc.visible[at].first);
        columns.visibleX1 = std::max(columns.visibleX1, disc.visible[at].second);
    }
    return columns;
}

// Processor time; in the browser build wall time, as node's processor clock counts whole
// milliseconds.
double nowMs() {
#ifdef __EMSCRIPTEN__
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
#else
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
#endif
}

// Upright sprites are told their columns, as the renderer tells them, except in plain C++
// (the renderer's general loop, told nothing).
double drawMs(Loop loop, std::vector<uint32_t>& frame, const Disc& disc,
              const std::vector<Sprite>& all, bool upright) {
    const Picture pic{disc.pixels.data(), kSprite, kSprite, kSprite};
    const double start = nowMs();
    for (const Sprite& sp : all) {
        const double* m = sp.inv;
        for (int y = 0; y < kHeight; ++y) {
            const double u = m[0] * 0.5 + m[2] * (y + 0.5) + m[4] - 0.5;
            const double v = m[1] * 0.5 + m[3] * (y + 0.5) + m[5] - 0.5;
            const int64_t fu = std::llround(u * 65536), fv = std::llround(v * 65536);
            const Columns columns =
                upright && loop != Loop::Portable ? columnsOf(disc, fv) : Columns{0, kSprite};
            sol::compose::affineRowUsing(
                loop, frame.data() + static_cast<size_t>(y) * kWidth, kWidth, pic, fu, fv,
                static_cast<int32_t>(std::lround(m[0] * 65536)),
                static_cast<int32_t>(std::lround(m[1] * 65536)), sp.paint, columns);
        }
    }
    return nowMs() - start;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int usage() {
    std::fprintf(stderr, "usage: lagovine-compose-bench [ROUNDS] [turned|upright|both] "
                         "[best|simd|plain|all|none]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const char* sets = argc > 2 ? argv[2] : "both";
    const char* only = argc > 3 ? argv[3] : "all";
    if (std::strcmp(sets, "both") != 0 && std::strcmp(sets, "turned") != 0 &&
        std::strcmp(sets, "upright") != 0)
        return usage();
    const bool turned = std::strcmp(sets, "upright") != 0,
               upright = std::strcmp(sets, "turned") != 0;
    struct Entry {
        const char* name;
        Loop loop;
    };
    std::vector<Entry> loops;
    for (const Entry& e :
         {Entry{"best", Loop::Best}, Entry{"simd", Loop::Simd}, Entry{"plain", Loop::Portable}})
        if (std::strcmp(only, "all") == 0 || std::strcmp(only, e.name) == 0) loops.push_back(e);
    if (loops.empty() && std::strcmp(only, "none") != 0) return usage();
    std::mt19937 rng(3);
    const Disc disc = discPicture(rng);
    const std::vector<Sprite> turnedSet = turnedSprites(rng), uprightSet = uprightSprites(rng);
    std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xff4080c0);
    std::printf("%d sprites of %dx%d on %dx%d, median of %d rounds\n", kSprites, kSprite, kSprite,
                kWidth, kHeight, rounds);
    for (const bool isUpright : {false, true}) {
        if (!(isUpright ? upright : turned)) continue;
        const std::vector<Sprite>& set = isUpright ? uprightSet : turnedSet;
        std::vector<std::vector<double>> times(loops.size());
        for (int r = 0; r < rounds; ++r)
            for (size_t k = 0; k < loops.size(); ++k)
                times[k].push_back(drawMs(loops[k].loop, frame, disc, set, isUpright));
        std::printf("%s:\n", isUpright ? "upright, told their columns (breathing, shrunk, grown)"
                                       : "turned and scaled");
        double plain = 0;
        for (size_t k = 0; k < loops.size(); ++k)
            if (loops[k].loop == Loop::Portable) plain = median(times[k]);
        for (size_t k = 0; k < loops.size(); ++k) {
            const double ms = median(times[k]);
            const char* name = loops[k].loop == Loop::Simd       ? sol::compose::simdName()
                               : loops[k].loop == Loop::Portable ? "plain C++"
                                                                 : "best";
            std::printf("  %-10s %9.2f ms", name, ms);
            if (plain > 0 && loops[k].loop != Loop::Portable)
                std::printf("  (%.2f of plain C++)", ms / plain);
            std::printf("\n");
        }
    }
    return 0;
}
