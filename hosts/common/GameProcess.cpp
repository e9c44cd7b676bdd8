/*
 * Installs the process-wide log sink, store, director and Java peer in that order, and the
 * destructor takes them down in reverse.
 */
#include "hosts/common/GameProcess.h"

#include "game/bridge/JavaPeer.h"

#include <utility>

namespace lagovine::hosts {

GameProcess::GameProcess(Parts parts) {
    if (parts.log) {
        previousSink_ = sol::setLogSink(std::move(parts.log));
        sinkInstalled_ = true;
    }
    sol::Store::install(parts.store ? parts.store() : sol::makeMemoryStore());
    if (parts.withDirector) openDirector(std::move(parts.audio), std::move(parts.platform));
    if (parts.java) setJava(parts.java);
}

GameProcess::~GameProcess() {
    // Set only by start, so a process that never started skips this step.
    if (stopGame_) stopGame_();
    if (javaLinked_) setJavaPeer(nullptr);
    director_.reset();
    sol::Store::install(sol::makeMemoryStore());
    // Restored last, so the teardown above still logs to the installed sink.
    if (sinkInstalled_) sol::setLogSink(std::move(previousSink_));
}

sol::Director& GameProcess::openDirector(std::unique_ptr<sol::Audio> audio,
                                         std::unique_ptr<sol::Platform> platform) {
    // Assignment alone would construct the new director while the old one was still alive.
    director_.reset();
    director_ = std::make_unique<sol::Director>(
        audio ? std::move(audio) : std::make_unique<sol::RecordingAudio>(),
        platform ? std::move(platform) : std::make_unique<sol::QuietPlatform>());
    return *director_;
}

void GameProcess::closeDirector() {
    director_.reset();
}

void GameProcess::setJava(JavaPeer* peer) {
    setJavaPeer(peer);
    javaLinked_ = peer != nullptr;
}

} // namespace lagovine::hosts
