#include "game/services/Animations.h"

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/settings.h"

namespace lagovine {

Animations::Animations() { settings::set(settings::touchState, true); }

Animations::~Animations() = default;

void Animations::enableSceneTouch() { settings::set(settings::touchState, true); }

void Animations::disableSceneTouch() { settings::set(settings::touchState, false); }

bool Animations::isSceneTouchEnable() const { return settings::get(settings::touchState); }

void Animations::runScene(std::unique_ptr<sol::Scene> scene) {
    if (sol::Director* d = sol::Director::get()) d->replaceScene(std::move(scene));
}

void Animations::runWithInterScene(std::unique_ptr<sol::Scene> scene) { runScene(std::move(scene)); }

} // namespace lagovine
