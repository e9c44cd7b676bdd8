// The game's process-wide pieces, set up in one order and let go in the reverse one: the log
// sink, the stored settings, the director, the Java side, then start-up (the native entry and
// the handler's launch). Every host, fixture and fuzz world sets up its process with one, so a
// piece is never used after what it stands on has gone.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/storage/Store.h"

#include <functional>
#include <memory>

namespace lagovine {
class JavaPeer;
}

namespace lagovine::hosts {

class GameProcess {
public:
    struct Parts {
        sol::LogSink log = {}; // empty: the log goes on where it went
        // Opens the stored settings once the log is in place (opening may have something to
        // say); empty: a fresh in-memory store.
        std::function<std::unique_ptr<sol::Store>()> store = {};
        // The director's audio and host; with withDirector unset, none is made (the bridge
        // with no view yet).
        std::unique_ptr<sol::Audio> audio = {};       // empty: recording audio
        std::unique_ptr<sol::Platform> platform = {}; // empty: a quiet host
        bool withDirector = true;
        JavaPeer* java = nullptr; // not owned; outlives the process
    };

    explicit GameProcess(Parts parts);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The native entry, then the handler's launch: the consent scene, the banner's message.
    void start();

    [[nodiscard]] sol::Director& director() { return *director_; }
    [[nodiscard]] bool hasDirector() const { return director_ != nullptr; }
    // A director made (again), as when the phone's view comes; the previous one goes first.
    sol::Director& openDirector(std::unique_ptr<sol::Audio> audio = {},
                                std::unique_ptr<sol::Platform> platform = {});
    // The view gone: messages from the Java side meet no director.
    void closeDirector();
    // The Java side from here on (nullptr: none); it outlives the process.
    void setJava(JavaPeer* peer);

private:
    sol::LogSink previousSink_;
    bool sinkInstalled_ = false;
    std::unique_ptr<sol::Director> director_;
    bool javaLinked_ = false;
    // What start-up undoes, set only when it ran: a process that never starts (the fuzz
    // targets, built without the game's scenes) needs none of the handler.
    std::function<void()> stopGame_;
};

} // namespace lagovine::hosts
