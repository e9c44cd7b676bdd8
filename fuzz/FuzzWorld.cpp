/*
 * Keeps one engine instance alive over a temporary folder, so that a fuzz target can feed it many
 * inputs without starting anew. The constructor empties the folder, starts the process, points the
 * director at the folder and only then runs the target's set-up. The scene and the renderer are
 * made when first asked for and then kept, so state left in them carries over to the next input. A
 * failed check ends in broken(), which aborts.
 */
#include "fuzz/FuzzWorld.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/bridge/JavaPeer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace lagovine::fuzz {
namespace {

// Written by the log sink, which may run on any thread.
std::atomic<size_t> logLines{0};

} // namespace

FuzzWorld::FuzzWorld(const std::string& target, const std::function<void(FuzzWorld&)>& setUp)
    : root_(std::filesystem::temp_directory_path() /
            ("lagovine-fuzz-" + target + "-" + std::to_string(getpid()))) {
    // An earlier process with the same id may have left its folder behind.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    // Millions of inputs would drown the fuzzer's own report in our log lines.
    process_ = std::make_unique<hosts::GameProcess>(
        hosts::GameProcess::Parts{.log = [](const sol::LogLine&) { ++logLines; }});
    director().files().setAssetRoot(root_.string());
    director().files().setWritablePath((root_ / "writable").string());
    // Runs last because it gets the world itself and may write assets or use the director.
    if (setUp) setUp(*this);
}

FuzzWorld::~FuzzWorld() {
    // The process goes first, while the folder and the Java peer it may use still exist.
    process_.reset();
    std::error_code ec;
    // With the error code a failed removal is ignored; the other overload would throw from a
    // destructor.
    std::filesystem::remove_all(root_, ec);
}

void FuzzWorld::write(const std::string& name, const std::string& bytes) const {
    const auto path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) broken("the fuzz world can write its assets");
}

void FuzzWorld::picture(const std::string& name, int width, int height) const {
    const auto path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                       0xffcc6633u);
    if (!sol::writePng(path.string(), width, height, pixels)) broken("pictures can be written");
}

size_t FuzzWorld::takeLogLines() {
    // Reads and clears in one step, so a line logged meanwhile by another thread is counted next
    // time, not lost.
    return logLines.exchange(0);
}

sol::Scene& FuzzWorld::scene() {
    if (!scene_) {
        auto s = sol::Scene::create();
        // Taken before the move, which leaves s empty. The director owns the scene; scene_ only
        // refers to it.
        scene_ = s.get();
        director().runWithScene(std::move(s));
    }
    return *scene_;
}

void FuzzWorld::drawnFrame(double dt) {
    if (!renderer_) {
        renderer_ = std::make_unique<sol::Renderer>(48, 32);
        renderer_->setDesignSize(sol::Director::kDefaultDesign);
    }
    director().setRenderer(renderer_.get());
    director().stepFrame(dt);
    // The renderer is lent for this one frame only.
    director().setRenderer(nullptr);
}

void FuzzWorld::answerJava(std::unique_ptr<JavaPeer> peer) {
    // The new peer is set before the assignment destroys the old one, so the process isn't left
    // pointing at a dead peer.
    process_->setJava(peer.get());
    peer_ = std::move(peer);
}

FuzzWorld& world(const std::string& target, const std::function<void(FuzzWorld&)>& setUp) {
    // Constructed once: the arguments of later calls are ignored.
    static FuzzWorld w{target, setUp};
    return w;
}

void broken(const char* promise) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    // Aborting runs no destructors, so the temporary folder stays behind.
    std::abort();
}

} // namespace lagovine::fuzz
