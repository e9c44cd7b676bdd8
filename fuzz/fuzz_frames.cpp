// Bytes as the choices of a random scene and its changes (tests/engine/render/RandomFrames.h):
// every frame as the game draws it, and with the four-pixel loops, must equal the plain loops'
// whole drawing pixel for pixel. The first byte picks the density, the next four the seed that
// takes over when the rest runs out.
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzWorld.h"
#include "tests/engine/render/RandomFrames.h"

#include <cstdio>
#include <string>

namespace lagovine::fuzz {
namespace {

constexpr int kFrames = 5;

void pictures(FuzzWorld& fresh) {
    std::string error;
    if (!sol::test::writeRandomPictures(fresh.root().string(), &error)) {
        std::fprintf(stderr, "fuzz: %s\n", error.c_str());
        broken("the random scenes' pictures can be written");
    }
}

} // namespace
} // namespace lagovine::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lagovine::fuzz;
    if (size < 5) return -1;
    FuzzWorld& w = world("frames", pictures);
    sol::Director& director = w.director();
    const int density = 1 + data[0] % 2;
    if (director.textures().density() != density) director.textures().setDensity(density);
    const uint32_t seed =
        uint32_t{data[1]} << 24 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 8 | data[4];
    sol::test::Choices choices(data + 5, size - 5, seed);
    const std::string wrong = sol::test::checkRandomFrames(director, w.scene(), choices, kFrames,
                                                           "seed " + std::to_string(seed));
    if (!wrong.empty()) {
        std::fprintf(stderr, "%s", wrong.c_str());
        broken("every frame equals the plain loops' whole drawing");
    }
    return 0;
}
