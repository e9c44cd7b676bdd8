// A director with recording audio and a do-nothing host, stepped at the game's frame interval.
#pragma once

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace coretest {

// 1/30 s as the game stores it: a float, slightly more than a third of 0.1.
inline constexpr double kDt = 1.0f / 30.0f;

// Logs its lifecycle as "name:enter", "name:finish" and "name:exit", and sets a flag when
// destroyed.
template <class Base> class Probe : public Base {
public:
    Probe(std::string name, std::vector<std::string>* log, bool* destroyed = nullptr)
        : log_(log), destroyed_(destroyed) {
        this->setName(std::move(name));
    }
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onEnter() override {
        Base::onEnter();
        if (log_) log_->push_back(this->name() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        if (log_) log_->push_back(this->name() + ":finish");
    }
    void onExit() override {
        if (log_) log_->push_back(this->name() + ":exit");
        Base::onExit();
    }

private:
    std::vector<std::string>* log_;
    bool* destroyed_;
};

using ProbeNode = Probe<sol::Node>;
using ProbeScene = Probe<sol::Scene>;

class CoreTest : public ::testing::Test {
protected:
    CoreTest()
        : log(), destroyed(), director(std::make_unique<sol::RecordingAudio>(),
                                       std::make_unique<sol::QuietPlatform>()) {
        director.setAnimationInterval(kDt);
    }

    // Declared before the director: nodes still log and flag while it tears the scenes down.
    std::vector<std::string> log;
    std::map<std::string, bool> destroyed; // by node name, set by probes' destructors
    sol::Director director;

    // Runs a fresh scene as the first scene.
    sol::Scene* runScene() {
        auto scene = sol::Scene::create();
        sol::Scene* raw = scene.get();
        director.runWithScene(std::move(scene));
        return raw;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            director.stepFrame(kDt);
    }

    // Steps until done() holds; the number of frames that took, or -1 past the limit.
    int framesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) return i;
        }
        return -1;
    }

    // Design point to the view pixels the host would report (top-left origin).
    [[nodiscard]] sol::Vec2 toView(sol::Vec2 design) const {
        return {design.x * director.scaleX(),
                director.frameSize().height - design.y * director.scaleY()};
    }
    void tap(sol::Vec2 down, sol::Vec2 up, int id = 1) {
        director.queueTouchDown(id, toView(down));
        director.queueTouchUp(id, toView(up));
        step();
    }
};

// The frame number (counted by the director) at which the call ran, or -1.
inline sol::ActionPtr markFrame(int* frame) {
    return sol::call([frame] { *frame = static_cast<int>(sol::Director::get()->frameCount()); });
}

} // namespace coretest
