// What the game did during a run, in order: messages sent to the Java side, sounds, bursts of
// particles, log lines, URLs. Each is printed as it happens, prefixed by the game time. Messages
// and store writes may arrive on the Java side's thread, so everything here is under one lock.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lagovine::runner {

class Events {
public:
    struct Sent {
        std::string name;
        std::string params; // compact JSON, empty when the envelope had none
        bool hasParams = false;
    };
    struct Sound {
        bool music = false;
        std::string file;
    };
    // A particle emitter (re)started: its particle file and where it sits in the scene.
    struct Burst {
        std::string file;
        std::string path;
    };
    // The events since the last mark (or the start).
    struct Window {
        std::vector<Sent> sent;
        std::vector<Sound> sounds;
        std::vector<Burst> bursts;
        std::vector<std::string> logs;
        std::vector<std::string> urls;
        std::vector<std::string> keys; // names of the keys written, in order
        int effectStops = 0;           // times every effect was stopped
    };

    // Lines go to `out` (not owned), standard output when it is null.
    Events(std::function<double()> clock, std::FILE* out)
        : clock_(std::move(clock)), out_(out ? out : stdout) {}

    // One line of output, "[  1.433] text".
    void print(const std::string& text);

    void sent(const std::string& envelope);
    void sound(bool music, const std::string& file, const std::string& line);
    void burst(const std::string& file, const std::string& path);
    void log(const std::string& text, bool assetProblem, int scriptLine);
    void url(const std::string& url);
    void key(const std::string& name, const std::string& text);
    void effectsStopped();

    void mark();
    [[nodiscard]] Window window() const;

    struct Problem {
        int line = 0; // the script line running when it was reported; 0 during start-up
        std::string text;
    };
    [[nodiscard]] std::vector<Problem> assetProblems() const;

private:
    void printLocked(const std::string& text);

    std::function<double()> clock_;
    std::FILE* out_;
    mutable std::mutex mutex_;
    std::vector<Sent> sent_;
    std::vector<Sound> sounds_;
    std::vector<Burst> bursts_;
    std::vector<std::string> logs_;
    std::vector<std::string> urls_;
    std::vector<std::string> keys_;
    std::vector<Problem> problems_;
    int effectStops_ = 0;
    int effectStopsMark_ = 0;
    size_t sentMark_ = 0, soundMark_ = 0, burstMark_ = 0, logMark_ = 0, urlMark_ = 0, keyMark_ = 0;
};

} // namespace lagovine::runner
