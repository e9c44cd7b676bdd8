// A whole game for one test, set up as a host sets up its process: a director with recording
// audio and a recording host, a fresh in-memory store, a recording Java side, the engine log
// captured, the built asset pack as the asset root (LAGOVINE_TEST_ASSETS in the environment
// points elsewhere), and frames stepped at the game's interval, with every burst of particles
// counted. Any asset problem logged while a test runs fails it, unless the test says from where
// on they are not its own.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "game/app/AppDelegate.h"
#include "game/bridge/JavaPeer.h"
#include "hosts/common/GameProcess.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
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
        if (const char* n = json_string_value(json_object_get(root, "calling_method_name")))
            m.name = n;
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
    // The "calling_method_name" of every message, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const SentMessage& m : sent())
            out.push_back(m.name);
        return out;
    }
    int count(const std::string& name) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(
            sent_.begin(), sent_.end(), [&](const SentMessage& m) { return m.name == name; }));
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
    void endProcess(int status) override { endStatus.push_back(status); }
    std::vector<std::string> urls;
    std::vector<int> endStatus;
};

// The scene's first child layer of the class, or nullptr.
template <class T> T* layerOf(const sol::Node* scene) {
    if (!scene) return nullptr;
    for (const auto& c : scene->children())
        if (auto* l = dynamic_cast<T*>(c.get())) return l;
    return nullptr;
}

class GameTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0f / 30.0f; // the game's frame interval, a float

    void SetUp() override {
        // The game's random voices draw from the C library's generator: it starts each test
        // where it starts a process, so a test plays the same alone and after others.
        std::srand(1);
        auto audio = std::make_unique<sol::RecordingAudio>();
        audio_ = audio.get();
        auto platform = std::make_unique<RecordingPlatform>();
        platform_ = platform.get();
        process_ = std::make_unique<hosts::GameProcess>(
            hosts::GameProcess::Parts{.log =
                                          [this](const sol::LogLine& line) {
                                              std::lock_guard lock(logMutex_);
                                              logs_.push_back(line.text);
                                          },
                                      .audio = std::move(audio),
                                      .platform = std::move(platform),
                                      .java = &java_});
        director_ = &process_->director();
        useDirector();
        problemsAtStart_ = sol::assetProblemCount();
    }

    // A new director in place of the one before, nothing running: a scene seen again from
    // scratch (at another density, say).
    void reopenDirector() {
        auto audio = std::make_unique<sol::RecordingAudio>();
        audio_ = audio.get();
        auto platform = std::make_unique<RecordingPlatform>();
        platform_ = platform.get();
        director_ = &process_->openDirector(std::move(audio), std::move(platform));
        useDirector();
    }

    // The director over the pack, at the game's frame interval, its bursts recorded.
    void useDirector() {
        const char* pack = std::getenv("LAGOVINE_TEST_ASSETS");
        director_->files().setAssetRoot(pack ? pack : LAGOVINE_SOURCE_DIR "/build/assets");
        for (const char* p : kAssetFolders)
            director_->files().addSearchPath(p);
        director_->setAnimationInterval(kDt);
        director_->setBurstObserver(
            [this](const sol::ParticleEmitter& e) { bursts_.push_back(e.fileName()); });
    }

    void TearDown() override {
        director_ = nullptr;
        process_.reset();
        const int problems =
            (problemsAtHandOver_ >= 0 ? problemsAtHandOver_ : sol::assetProblemCount()) -
            problemsAtStart_;
        std::ostringstream lines;
        for (const std::string& l : logs_)
            lines << "\n  " << l;
        EXPECT_EQ(problems, 0) << "asset problems were logged:" << lines.str();
    }

    // From here on asset problems are not this test's: the scenes it moves on to own theirs,
    // or the test breaks the assets on purpose.
    void assetProblemsNotMineFromHere() {
        if (problemsAtHandOver_ < 0) problemsAtHandOver_ = sol::assetProblemCount();
    }
    int newAssetProblems() const { return sol::assetProblemCount() - problemsAtStart_; }

    // Runs a scene as the first one (no fade, so it is settled at once), then one frame.
    void runFirst(std::unique_ptr<sol::Scene> scene) {
        ASSERT_NE(scene, nullptr);
        director_->runWithScene(std::move(scene));
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director_->stepFrame(kDt);
    }
    // Lets at least the given time pass, in whole frames.
    void wait(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kDt)
            director_->stepFrame(kDt);
    }

    // Touches in design coordinates, each followed by one frame.
    sol::Vec2 toView(sol::Vec2 design) const {
        return {design.x * director_->scaleX(),
                director_->frameSize().height - design.y * director_->scaleY()};
    }
    void down(sol::Vec2 p) { director_->queueTouchDown(0, toView(p)), frames(1); }
    void move(sol::Vec2 p) { director_->queueTouchMove(0, toView(p)), frames(1); }
    void up(sol::Vec2 p) { director_->queueTouchUp(0, toView(p)), frames(1); }
    void tap(sol::Vec2 p) { down(p), up(p); }
    // Down at a, n moves along the line to b, up at b.
    void drag(sol::Vec2 a, sol::Vec2 b, int n = 10) {
        down(a);
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            move({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        up(b);
    }
    // A key released, then one frame.
    void press(sol::KeyCode key) { director_->queueKeyReleased(key), frames(1); }
    void back() { press(sol::KeyCode::Back); }

    // "a/b/c": a is the first node so named below the running scene, each further name a
    // direct child. A missing node fails the test and gives the scene.
    sol::Node* node(const std::string& path) const {
        std::istringstream names(path);
        std::string name;
        sol::Node* n = nullptr;
        while (std::getline(names, name, '/')) {
            n = n ? n->getChildByName(name) : director_->runningScene()->findDescendant(name);
            if (!n) {
                ADD_FAILURE() << "no node " << path;
                return director_->runningScene();
            }
        }
        return n;
    }
    // The centre of a node's box in world (design) space.
    static sol::Vec2 worldCentre(const sol::Node* node) {
        const sol::Vec2 c = node->boundingBox().center();
        return node->parent() ? node->parent()->convertToWorldSpace(c) : c;
    }
    sol::Vec2 at(const std::string& path) const { return worldCentre(node(path)); }
    sol::Vec2 position(const std::string& path) const { return node(path)->position(); }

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
    int stopCount() const {
        int n = 0;
        for (const auto& e : audio_->events())
            n += e.kind == sol::RecordingAudio::Event::Kind::StopAllEffects;
        return n;
    }

    // Taps the node at path twice, 1.2 s apart: the first tap must play the click (what only an
    // accepted tap plays), the second, while the first one's work runs, none.
    void expectOnlyFirstTapTaken(const std::string& path, const std::string& click) {
        const int clicks = effectCount(click);
        tap(at(path));
        ASSERT_EQ(effectCount(click), clicks + 1) << path << " is not live";
        wait(1.2);
        const int before = effectCount(click);
        tap(at(path));
        EXPECT_EQ(effectCount(click), before) << path << " taken again";
    }

    // Restarts of emitters of this particle file so far: what only a step that ran shows.
    int burstCount(const std::string& file) const {
        return static_cast<int>(std::count(bursts_.begin(), bursts_.end(), file));
    }

    sol::Store& store() { return sol::Store::shared(); }

    RecordingJavaSide java_; // outlives the process
    sol::Director* director_ = nullptr;
    sol::RecordingAudio* audio_ = nullptr;
    RecordingPlatform* platform_ = nullptr;

private:
    mutable std::mutex logMutex_;
    std::vector<std::string> logs_;
    std::vector<std::string> bursts_;
    int problemsAtStart_ = 0;
    int problemsAtHandOver_ = -1;
    std::unique_ptr<hosts::GameProcess> process_; // last: goes before what its log writes to
};

} // namespace lagovine::test
