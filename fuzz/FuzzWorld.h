// What every fuzz target shares: a director over a private temporary asset folder, a quiet
// log that still counts asset problems, a running scene and a small renderer for the targets
// that build nodes, the Java side, and a way to say an input broke a promise.
#pragma once

#include "engine/platform/Director.h"
#include "hosts/common/GameProcess.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sol {
class Renderer;
class Scene;
} // namespace sol

namespace lagovine {
class JavaPeer;
} // namespace lagovine

namespace lagovine::fuzz {

class FuzzWorld {
public:
    // A fresh folder named after the target and the process, so parallel runs never meet.
    // setUp runs once, when the world is made: the assets every input may point at.
    explicit FuzzWorld(const std::string& target,
                       const std::function<void(FuzzWorld&)>& setUp = {});
    ~FuzzWorld();
    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    [[nodiscard]] sol::Director& director() { return process_->director(); }
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    // Writes an asset below the root (folders made as needed).
    void write(const std::string& name, const std::string& bytes) const;
    // A w x h opaque picture as a PNG asset.
    void picture(const std::string& name, int width, int height) const;
    // Log lines seen since the last call.
    size_t takeLogLines();

    // An empty running scene for the target's nodes, made at the first call.
    [[nodiscard]] sol::Scene& scene();
    // One frame drawn, small: the drawing path matters, not the picture.
    void drawnFrame(double dt);
    // The Java side for the rest of the run; let go before the world goes.
    void answerJava(std::unique_ptr<JavaPeer> peer);

private:
    std::filesystem::path root_;
    std::unique_ptr<JavaPeer> peer_; // outlives the process
    std::unique_ptr<hosts::GameProcess> process_;
    std::unique_ptr<sol::Renderer> renderer_;
    sol::Scene* scene_ = nullptr;
};

// The target's one world, made at the first call with its name and set-up and kept for the
// rest of the run, so that inputs cost no folder and no director each.
FuzzWorld& world(const std::string& target, const std::function<void(FuzzWorld&)>& setUp = {});

// The input as text, the way the readers take it.
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A broken promise is a finding: libFuzzer keeps the input that caused it.
[[noreturn]] void broken(const char* promise);

} // namespace lagovine::fuzz
