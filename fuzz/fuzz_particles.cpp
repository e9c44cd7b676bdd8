// Bytes as a particle file: the emitter must load or say why, then emit, move and draw
// frame after frame without ever holding more particles than a file may ask for.
#include "engine/core/Log.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzWorld.h"

namespace lagovine::fuzz {
namespace {

constexpr const char* kFile = "fx/fuzz.plist";
constexpr float kStep = 1.0f / 30;
// The most particles any file may ask for.
constexpr size_t kParticleLimit = 10000;

void pictures(FuzzWorld& fresh) {
    fresh.picture("fx/dot.png", 4, 4);
    fresh.picture("dot.png", 2, 2);
}

} // namespace
} // namespace lagovine::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lagovine::fuzz;
    FuzzWorld& w = world("particles", pictures);
    sol::Director& director = w.director();
    w.write(kFile, text(data, size));

    const int problemsBefore = sol::assetProblemCount();
    auto emitter = sol::ParticleEmitter::create(kFile);
    if (!emitter) broken("an emitter is never null");
    if (!emitter->loaded() && sol::assetProblemCount() == problemsBefore) {
        broken("a file that does not load is reported");
    }
    sol::ParticleEmitter* e = w.scene().addChild(std::move(emitter));
    e->setPosition(480, 320);
    e->resetSystem();
    for (int frame = 0; frame < 8; ++frame) {
        director.stepFrame(kStep);
        if (e->particleCount() > kParticleLimit) broken("particles stay within the limit");
    }
    // A long frame, as after the game comes back from the background.
    director.stepFrame(2.0);
    e->setPosition(100, 50);
    w.drawnFrame(kStep);
    e->stopSystem();
    director.stepFrame(kStep);
    e->removeFromParent();
    director.stepFrame(kStep);
    w.takeLogLines();
    return 0;
}
