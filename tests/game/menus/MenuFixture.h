// A headless director over the built asset pack, a fresh store, a recording Java side and
// platform, for the main-menu tests. Any asset problem logged while a test runs fails it.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "game/bridge/JavaPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lagovine::test {

class RecordingPlatform final : public sol::Platform {
public:
    void openURL(const std::string& url) override { urls.push_back(url); }
    void endProcess(int status) override { endStatus.push_back(status); }
    std::vector<std::string> urls;
    std::vector<int> endStatus;
};

class MessagePeer final : public JavaPeer {
public:
    void receiveCppMessage(const std::string& json) override;
    // The "calling_method_name" of every message, in order.
    std::vector<std::string> names() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
};

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stored values a run has when the main menu opens (consent and splash scenes).
    void seedStartValues();
    // Runs a scene as the first one (no fade, so it is settled at once).
    void runFirst(std::unique_ptr<sol::Scene> scene);
    // Lets seconds pass in frames of 1/30 s.
    void wait(double seconds);
    // A touch down and up one frame apart at a design point.
    void tap(sol::Vec2 design);
    void back();

    [[nodiscard]] sol::RecordingAudio& audio() const;
    [[nodiscard]] int effectCount(const std::string& file) const;
    [[nodiscard]] int sentCount(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> sent() const { return peer_.names(); }
    [[nodiscard]] bool logged(const std::string& line) const;
    // The centre of a node's box in world space.
    [[nodiscard]] static sol::Vec2 worldCentre(const sol::Node* node);

    std::unique_ptr<sol::Director> director_;
    RecordingPlatform* platform_ = nullptr;
    MessagePeer peer_;
    // Set by tests that load broken assets on purpose.
    bool expectAssetProblems_ = false;

private:
    std::vector<std::string> logs_;
    sol::LogSink previousSink_;
    int problemsBefore_ = 0;
};

} // namespace lagovine::test
