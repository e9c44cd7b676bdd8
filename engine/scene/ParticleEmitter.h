// A particle emitter loaded from a particle-designer ".plist" file. Particles are simulated
// every frame while the emitter runs and drawn with the file's blending.
#pragma once

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace sol {

struct ParticleConfig; // parsed file (ParticleEmitter.cpp)

class ParticleEmitter : public Node {
public:
    // Never null: a missing or broken file gives one log line and an emitter that emits nothing.
    static std::unique_ptr<ParticleEmitter> create(const std::string& file);
    explicit ParticleEmitter(const std::string& file);
    ~ParticleEmitter() override;

    // (Re)starts emitting from now; the running director's burst observer hears of it.
    void resetSystem();
    void stopSystem(); // stop emitting; live particles fade out
    [[nodiscard]] bool isActive() const { return active_; }
    [[nodiscard]] size_t particleCount() const { return particles_.size(); }
    [[nodiscard]] const std::string& fileName() const { return file_; }
    [[nodiscard]] bool loaded() const { return config_ != nullptr; }
    [[nodiscard]] const Image* texture() const { return texture_.get(); }

    void update(float dt) override;
    void draw(Canvas& canvas, const Affine& world, uint8_t opacity, Color3 color) const override;

private:
    struct Particle {
        Vec2 pos; // local, from the emitter's origin
        Vec2 dir;
        float life = 0, age = 0;
        float size = 0, sizeDelta = 0;
        float rotation = 0, rotationDelta = 0;
        float color[4] = {1, 1, 1, 1};
        float colorDelta[4] = {0, 0, 0, 0};
        float radialAccel = 0, tangentialAccel = 0;
        Vec2 origin; // the emitter's position in its parent's space when this was emitted
        float angle = 0, degreesPerSecond = 0; // radial mode
        float radius = 0, radiusDelta = 0;     // radial mode
    };
    void advance(Particle& p, float dt) const;
    void emitOne();

    std::string file_;
    std::shared_ptr<const ParticleConfig> config_;
    std::shared_ptr<const Image> texture_;
    std::vector<Particle> particles_;
    bool active_ = false;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    std::mt19937 rng_{12345};
};

} // namespace sol
