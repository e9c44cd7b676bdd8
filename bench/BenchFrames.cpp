/*
 * Builds the pictures and sprite lists for two test scenes in memory, with no image files read.
 * Small painters compute each pixel from its coordinates and pack it as premultiplied ARGB; the
 * two frame builders store the background at index 0, add their pool of pictures after it, then
 * fill in sprites that refer to pictures by index. Each builder seeds its own generator with a
 * constant, so calls share no state and the order of the random draws decides the scene.
 */
#include "bench/BenchFrames.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {
namespace {

// Adding 127 before dividing by 255 rounds to nearest: c = 200 at a = 128 gives 25727 / 255 = 100.
// Channels must lie in 0-255, or their bits spill into the neighbouring channel.
uint32_t premultiplied(int r, int g, int b, int a) {
    auto mul = [a](int c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return static_cast<uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

std::shared_ptr<sol::Image> background() {
    auto image = std::make_shared<sol::Image>();
    image->width = 960;
    image->height = 640;
    image->name = "background";
    image->pixels = sol::Pixels::forOverwrite(960 * 640);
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
    image->pixels = sol::Pixels::forOverwrite(static_cast<size_t>(size) * size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // Full opacity from one pixel inside the radius, falling to zero at the radius itself.
            const float a = std::clamp(c - d, 0.0f, 1.0f);
            image->pixels[y * size + x] =
                premultiplied(r, g - (y * 100 / size), b, static_cast<int>(a * 255));
        }
    return image;
}

// An ellipse or a box with rounded corners, its edge antialiased over about a pixel, filled
// with a gradient.
std::shared_ptr<sol::Image> shape(int w, int h, bool ellipse, int seed) {
    auto image = std::make_shared<sol::Image>();
    image->width = w;
    image->height = h;
    image->name = "shape" + std::to_string(seed);
    image->pixels = sol::Pixels::forOverwrite(static_cast<size_t>(w) * h);
    const float cx = w / 2.0f, cy = h / 2.0f, radius = std::min(w, h) / 5.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            float inside; // signed distance in pixels to the edge, positive inside
            if (ellipse) {
                const float nx = (px - cx) / cx, ny = (py - cy) / cy;
                const float r = std::sqrt(nx * nx + ny * ny);
                // Exact along the shorter axis only; along the longer one the ramp widens, to
                // about four pixels for a 400 x 100 ellipse.
                inside = (1 - r) * std::min(cx, cy);
            } else {
                // How far the pixel lies beyond the inner box on each axis; both are zero in the
                // middle, so only the corners measure a round distance.
                const float qx = std::max(std::abs(px - cx) - (cx - radius), 0.0f);
                const float qy = std::max(std::abs(py - cy) - (cy - radius), 0.0f);
                inside = radius - std::hypot(qx, qy);
                inside = std::min({inside, px, py, w - px, h - py});
            }
            const float a = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            // The moduli leave room for the gradients: red peaks at 135 + 119 = 254 and green at
            // 95 + 159 = 254, so neither overflows its byte.
            image->pixels[static_cast<size_t>(y) * w + x] =
                premultiplied(seed * 53 % 136 + x * 120 / w, seed * 97 % 96 + y * 160 / h,
                              (seed * 31 + 90) % 256, static_cast<int>(a * 255 + 0.5f));
        }
    return image;
}

} // namespace

Frame makeNeutralFrame(int sprites) {
    Frame f;
    f.pictures.push_back(background());
    std::mt19937 rng(24);
    std::uniform_real_distribution<float> unit(0, 1);
    // Even sizes, so an unscaled picture at a whole centre has whole corners in every renderer.
    auto even = [&](int lo, int hi) { return (lo + static_cast<int>(unit(rng) * (hi - lo))) & ~1; };
    for (int i = 0; i < 32; ++i)
        f.pictures.push_back(shape(even(64, 400), even(64, 300), i % 2 == 0, i));
    // Starts at 1 to leave out the background; the upper bound must match the loop above.
    std::uniform_int_distribution<int> pick(1, 32);
    for (int i = 0; i < sprites; ++i) {
        SpriteSpec s;
        s.picture = pick(rng);
        s.position = {std::floor(unit(rng) * 960), std::floor(unit(rng) * 640)};
        // Each test uses up a draw even when it fails, so adding or moving one changes every later
        // sprite.
        if (unit(rng) < 0.30f) s.scale = 0.5f + unit(rng);
        if (unit(rng) < 0.10f) s.rotation = 10 + unit(rng) * 340;
        if (unit(rng) < 0.25f) s.opacity = static_cast<uint8_t>(96 + unit(rng) * 158);
        if (unit(rng) < 0.25f)
            s.tint = {static_cast<uint8_t>(unit(rng) * 255), static_cast<uint8_t>(unit(rng) * 255),
                      static_cast<uint8_t>(unit(rng) * 255)};
        f.sprites.push_back(s);
    }
    return f;
}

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
    // Must follow the loop that adds the discs, as the upper bound comes from the pool's size.
    std::uniform_int_distribution<int> pick(1, static_cast<int>(f.pictures.size()) - 1);
    for (int i = 0; i < sprites; ++i) {
        SpriteSpec s;
        s.picture = pick(rng);
        s.position = {std::floor(unit(rng) * 960), std::floor(unit(rng) * 640)};
        // The index, not chance, picks the effects: sprite 15 is scaled, turned and tinted. Fading
        // and tinting need different remainders of 4, so they never meet on one sprite.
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
