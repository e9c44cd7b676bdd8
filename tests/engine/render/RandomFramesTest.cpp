// Frames nobody chose: random scenes changed frame after frame, each frame as the game draws it
// (damage over the frame kept, bands, occlusion, runs, the processor's best loops) equal pixel
// for pixel to the plain loops' whole drawing. Also run under ThreadSanitizer (the bands) and
// on ARM64; fuzz/fuzz_frames.cpp explores further from the same generator.
#include "tests/engine/render/RandomFrames.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace sol::test {
namespace {

constexpr int kFrames = 6;

class RandomFrames : public testing::TestWithParam<int> {};

TEST_P(RandomFrames, EqualThePlainLoopsDrawingWhole) {
    const int density = GetParam();
    World w;
    std::string error;
    ASSERT_TRUE(writeRandomPictures(w.assets.path(), &error)) << error;
    w.director->textures().setDensity(density);
    auto owned = Scene::create();
    Scene& scene = *owned;
    w.director->runWithScene(std::move(owned));
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        Choices choices(seed);
        const std::string wrong =
            checkRandomFrames(*w.director, scene, choices, kFrames, "seed " + std::to_string(seed));
        if (!wrong.empty()) {
            ADD_FAILURE() << wrong; // one is enough to go on: the rest are likely the same fault
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Density, RandomFrames, testing::Values(1, 2));

} // namespace
} // namespace sol::test
