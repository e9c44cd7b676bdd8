// The runner's state for one script: the game it drives and what it saw. Internal to the
// runner; Runner.h is the way in.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/bridge/JavaPeer.h"
#include "hosts/common/ClassNames.h"
#include "hosts/common/GameProcess.h"
#include "hosts/headless/Events.h"
#include "hosts/headless/Runner.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lagovine {
class ActivityFrame;
}

namespace lagovine::runner {

// "%g"-style text of a number for messages and event lines.
std::string formatNumber(const char* format, double v);
using hosts::nodeClass;
using hosts::sceneClass;
// JSON values compared as values: key order and spacing do not matter.
bool sameJson(const std::string& a, const std::string& b);

class RunnerPeer final : public JavaPeer {
public:
    explicit RunnerPeer(Events& events) : events_(events) {}
    void receiveCppMessage(const std::string& json) override { events_.sent(json); }

private:
    Events& events_;
};

// The host's side of the game: URLs are recorded, never opened; the end of the process is
// recorded and ends the script; captures are drawn after the frame that asked for them.
class RecordingPlatform final : public sol::Platform {
public:
    explicit RecordingPlatform(Events& events) : events_(events) {}
    void openURL(const std::string& url) override { events_.url(url); }
    void endProcess(int status) override {
        if (endStatus) return;
        endStatus = status;
        events_.print("process ended with status " + std::to_string(status));
    }
    void captureScreen(const std::string& path,
                       std::function<void(bool, const std::string&)> done) override {
        captures.push_back({path, std::move(done)});
    }

    std::optional<int> endStatus;
    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Capture> captures;

private:
    Events& events_;
};

class Session {
public:
    Session(const Script& script, const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Outcome run();

private:
    using Failure = std::optional<std::string>;
    Failure execute(const Command& c);
    Failure expect(const Command& c);
    void frame();
    void frames(long n);
    [[nodiscard]] long framesFor(double seconds) const;
    void afterFrame();
    void noticeScene();
    [[nodiscard]] bool ended() const { return platform_->endStatus.has_value(); }
    Failure touchPoint(const Point& p, sol::Vec2& pixels);
    [[nodiscard]] ActivityFrame* runningActivity() const;
    sol::Node* find(const Point& p) const;
    Failure findNode(const Point& p, sol::Node*& node) const;
    bool shoot(const std::string& path);
    // Draws what the screen shows now into the runner's renderer.
    const sol::Renderer& draw();
    void fail(const Command* c, const std::string& message) const;
    void writeStats() const;

    const Script& script_;
    Options options_;
    Events events_;
    RunnerPeer peer_{events_};
    std::unique_ptr<hosts::GameProcess> process_;
    sol::Director* director_ = nullptr; // the process's
    sol::RecordingAudio* audio_ = nullptr;
    RecordingPlatform* platform_ = nullptr;
    std::unique_ptr<sol::Renderer> renderer_;
    // The frames drawn as a device draws them (shots aside), and the pixels they composed.
    struct DrawCounts {
        uint64_t frames = 0, composed = 0, full = 0, presented = 0;
    } counts_;
    // The size of the frame drawn, in pixels: the screen's at density 1, k times it at k.
    [[nodiscard]] std::pair<int, int> framePixels() const;
    std::string damageMiss_; // the first pixel a frame's damage missed, with its frame
    std::filesystem::path tempDir_;
    const sol::Scene* lastScene_ = nullptr;
    int shots_ = 0;
    std::vector<std::string> activities_;
    bool settledShown_ = false;
    int currentLine_ = 0;
    int markLine_ = 0;
    int problemsAtStart_ = 0;
    std::atomic<int> problemsSeen_{0};
    bool allowProblems_ = false;
};

} // namespace lagovine::runner
