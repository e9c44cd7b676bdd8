// A whole game for one test: a director with recording audio and a recording host, a fresh
// in-memory store, a recording Java side, the engine log captured, the built asset pack as
// the asset root, and frames stepped at the game's interval.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "game/bridge/JavaPeer.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lagovine::test {

struct SentMessage {
    std::string name;
    std::string params; // compact JSON of "calling_method_params", empty when left out
};

class RecordingJavaSide final : public JavaPeer {
public:
    void receiveCppMessage(const std::string& json) override {
        json_error_t error;
        json_t* root = json_loads(json.c_str(), 0, &error);
        SentMessage m;
        if (const char* n = json_string_value(json_object_get(root, "calling_method_name"))) m.name = n;
        if (json_t* p = json_object_get(root, "calling_method_params")) {
            char* text = json_dumps(p, JSON_COMPACT | JSON_SORT_KEYS | JSON_ENCODE_ANY);
            m.params = text ? text : "";
            free(text);
        }
        json_decref(root);
        std::lock_guard lock(mutex_);
        sent_.push_back(std::move(m));
    }
    std::vector<SentMessage> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    int count(const std::string& name) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(sent_.begin(), sent_.end(),
                                              [&](const SentMessage& m) { return m.name == name; }));
    }
    void clear() {
        std::lock_guard lock(mutex_);
        sent_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<SentMessage> sent_;
};

class RecordingPlatform final : public sol::Platform {
public:
    void openURL(const std::string& url) override { urls.push_back(url); }
    void endProcess(int status) override { exitStatus = status; }
    std::vector<std::string> urls;
    int exitStatus = -1;
};

class GameTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0f / 30.0f; // the game's frame interval, a float

    void SetUp() override {
        sol::Store::install(sol::makeMemoryStore());
        previousSink_ = sol::setLogSink([this](const sol::LogLine& line) {
            std::lock_guard lock(logMutex_);
            logs_.push_back(line.text);
        });
        auto audio = std::make_unique<sol::RecordingAudio>();
        audio_ = audio.get();
        auto platform = std::make_unique<RecordingPlatform>();
        platform_ = platform.get();
        director_ = std::make_unique<sol::Director>(std::move(audio), std::move(platform));
        director_->files().setAssetRoot(LAGOVINE_SOURCE_DIR "/build/assets");
        for (const char* p : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
            director_->files().addSearchPath(p);
        director_->setAnimationInterval(kDt);
        setJavaPeer(&java_);
        problemsAtStart_ = sol::assetProblemCount();
    }

    void TearDown() override {
        setJavaPeer(nullptr);
        director_.reset();
        sol::setLogSink(std::move(previousSink_));
        sol::Store::install(sol::makeMemoryStore());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director_->stepFrame(kDt);
    }
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }

    // Touches in design coordinates, each followed by one frame.
    sol::Vec2 toView(sol::Vec2 design) const {
        return {design.x * director_->scaleX(),
                director_->frameSize().height - design.y * director_->scaleY()};
    }
    void down(sol::Vec2 p) { director_->queueTouchDown(0, toView(p)), frames(1); }
    void move(sol::Vec2 p) { director_->queueTouchMove(0, toView(p)), frames(1); }
    void up(sol::Vec2 p) { director_->queueTouchUp(0, toView(p)), frames(1); }
    void tap(sol::Vec2 p) { down(p), up(p); }

    bool logged(const std::string& text) const {
        std::lock_guard lock(logMutex_);
        return std::any_of(logs_.begin(), logs_.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    std::vector<std::string> logs() const {
        std::lock_guard lock(logMutex_);
        return logs_;
    }
    int effectCount(const std::string& file) const {
        int n = 0;
        for (const auto& e : audio_->events())
            n += e.kind == sol::RecordingAudio::Event::Kind::Effect && e.file == file;
        return n;
    }
    int newAssetProblems() const { return sol::assetProblemCount() - problemsAtStart_; }

    sol::Store& store() { return sol::Store::shared(); }

    std::unique_ptr<sol::Director> director_;
    sol::RecordingAudio* audio_ = nullptr;
    RecordingPlatform* platform_ = nullptr;
    RecordingJavaSide java_;

private:
    sol::LogSink previousSink_;
    mutable std::mutex logMutex_;
    std::vector<std::string> logs_;
    int problemsAtStart_ = 0;
};

} // namespace lagovine::test
