// Random frames held to the plain loops: small scenes of the pictures a game has, built and
// changed from a stream of choices, each frame drawn as the game draws it (best loops, damage
// over the frame kept, bands on workers, occlusion) and by fresh renderers drawing it whole
// with the plain loops and the four-pixel ones. Shared by the seeded test and the fuzzer, so
// it depends on no test framework.
#pragma once

#include "engine/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace sol {
class Director;
class Scene;
} // namespace sol

namespace sol::test {

// Where the scene's choices come from: a seed alone, or a fuzzer's bytes taken four at a time
// and, once they run out, the seed's generator.
class Choices {
public:
    explicit Choices(uint64_t seed) : rng_(seed) {}
    Choices(const uint8_t* data, size_t size, uint64_t seed)
        : data_(data), size_(size), rng_(seed) {}
    uint32_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    bool percent(int p) { return below(100) < p; }
    float between(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() >> 8) / static_cast<float>(1 << 24);
    }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0, at_ = 0;
    std::mt19937 rng_;
};

// The design area of the random scenes: a little over the pixels from which a whole frame is
// composed in bands, and neither way a whole number of tiles.
constexpr Size kRandomDesign{400, 272};

// Writes the pictures the scenes draw into the asset folder root, at densities 1 and 2.
bool writeRandomPictures(const std::string& root, std::string* error);

// Builds a random scene in `scene` (running in `director`, emptied first, its pictures written
// by writeRandomPictures at the cache's density), then draws `frames` frames with random
// changes between them, each checked. Returns "" when every frame equals the plain loops'
// pixel for pixel, else the first difference: what was asked (`name`, e.g. the seed), the
// density, the frame, the pixel, each renderer's value there, the draws over it and the changes
// that led to the frame.
std::string checkRandomFrames(Director& director, Scene& scene, Choices& choices, int frames,
                              const std::string& name);

} // namespace sol::test
