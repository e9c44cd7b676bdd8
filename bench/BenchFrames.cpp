/*
 * Paints the benchmark's pictures in memory and scatters sprites over them from a fixed seed.
 * makeFrame puts the background at index 0 and the discs after it, then draws each sprite's
 * picture, place and effects from one random engine. The pixels of both kinds of picture are
 * premultiplied ARGB with alpha in the top byte, so they are painted through premultiplied.
 */
#include "bench/BenchFrames.h"

#include <cmath>
#include <random>

namespace bench {
namespace {

uint32_t premultiplied(int r, int g, int b, int a) {
    auto mul = [a](int c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return static_cast<uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

std::shared_ptr<sol::Image> background() {
    auto image = std::make_shared<sol::Image>();
    image->width = 960;
    image->height = 640;
    image->name = "background";
    image->pixels.resize(960 * 640);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x)
            image->pixels[y * 960 + x] = premultiplied(40 + x / 8, 120 + y / 8, 200, 255);
    return image;
}

// A coloured disc with a soft edge and a transparent outside, like most of the game's pictures.
std::shared_ptr<sol::Image> disc(int size, int r, int g, int b) {
    auto image = std::make_shared<sol::Image>();
    image->width = image->height = size;
    image->name = "disc" + std::to_string(size);
    image->pixels.resize(static_cast<size_t>(size) * size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // Full alpha inside, fading over the last pixel before the rim: size 64 gives c = 32,
            // so a pixel 31.5 from the centre gets 0.5, stored as 127.
            const float a = std::clamp(c - d, 0.0f, 1.0f);
            image->pixels[y * size + x] =
                premultiplied(r, g - (y * 100 / size), b, static_cast<int>(a * 255));
        }
    return image;
}

} // namespace

Frame makeFrame(int sprites) {
    Frame f;
    f.pictures.push_back(background());
    const int sizes[] = {64, 96, 128, 180, 256, 400};
    int hue = 0;
    for (int s : sizes) {
        f.pictures.push_back(disc(s, 200 + hue % 56, 180, 60 + hue % 190));
        hue += 71;
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    // Starts at 1, so no sprite takes the background.
    std::uniform_int_distribution<int> pick(1, static_cast<int>(f.pictures.size()) - 1);
    for (int i = 0; i < sprites; ++i) {
        SpriteSpec s;
        s.picture = pick(rng);
        // Whole coordinates and even picture sizes keep an unscaled, upright sprite on the pixel
        // grid.
        s.position = {std::floor(unit(rng) * 960), std::floor(unit(rng) * 640)};
        // These conditions also decide how many random numbers are used, so changing one shifts
        // the sprites after it.
        if (i % 3 == 0) s.scale = 0.6f + unit(rng) * 0.8f;
        if (i % 10 == 5) s.rotation = 10 + unit(rng) * 340;
        if (i % 4 == 1) s.opacity = static_cast<uint8_t>(80 + unit(rng) * 140);
        if (i % 4 == 3)
            s.tint = {static_cast<uint8_t>(unit(rng) * 255), static_cast<uint8_t>(unit(rng) * 255),
                      static_cast<uint8_t>(unit(rng) * 255)};
        f.sprites.push_back(s);
    }
    return f;
}

} // namespace bench
