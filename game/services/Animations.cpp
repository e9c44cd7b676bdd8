/*
 * Gives layers their touch lock, scene change and input listeners. The lock is one stored flag
 * shared by all layers, not a field of each, and nothing here enforces it: touch code has to ask
 * isSceneTouchEnable itself.
 */
#include "game/services/Animations.h"

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/settings.h"

namespace lagovine {

// Because the flag is shared, building a popup also unlocks the scene below it; a layer that wants
// the lock closed must close it after construction, as Splash::init does.
Animations::Animations() {
    settings::set(settings::touchState, true);
}

Animations::~Animations() = default;

void Animations::enableSceneTouch() {
    settings::set(settings::touchState, true);
}

void Animations::disableSceneTouch() {
    settings::set(settings::touchState, false);
}

bool Animations::isSceneTouchEnable() const {
    return settings::get(settings::touchState);
}

void Animations::runScene(std::unique_ptr<sol::Scene> scene) {
    sol::Director::current().replaceScene(std::move(scene));
}

sol::TouchListener* Animations::listenForTouches(std::function<bool(sol::Touch&)> began,
                                                 TouchHandler moved, TouchHandler ended,
                                                 TouchHandler cancelled) {
    sol::Director& d = sol::Director::current();
    auto l = std::make_unique<sol::TouchListener>();
    // A touch that began claims goes no further, so listeners behind this layer do not see it.
    l->swallow = true;
    l->onBegan = std::move(began);
    l->onMoved = std::move(moved);
    l->onEnded = std::move(ended);
    l->onCancelled = std::move(cancelled);
    return d.dispatcher().addTouchListener(std::move(l), this);
}

void Animations::ignoreTilting() {
    sol::Director& d = sol::Director::current();
    d.setAccelerometerEnabled(true);
    auto l = std::make_unique<sol::AccelerationListener>();
    l->onAcceleration = [](const sol::Acceleration&) {};
    d.dispatcher().addAccelerationListener(std::move(l), this);
}

void Animations::runWithInterScene(std::unique_ptr<sol::Scene> scene) {
    runScene(std::move(scene));
}

} // namespace lagovine
