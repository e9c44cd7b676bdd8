/*
 * Stores the values later scenes start from, then leaves. init writes them during set-up and the
 * move waits for the end of the transition, so the splash is built only after they are in place.
 */
#include "game/menus/Policy.h"

#include "engine/actions/Action.h"
#include "engine/platform/Director.h"
#include "game/app/SceneFactory.h"
#include "game/app/settings.h"
#include "game/menus/Splash.h"

namespace lagovine {

std::unique_ptr<sol::Scene> Policy::createScene() {
    return sceneWithLayer(sol::Scene::create(), create(), "Policy");
}

std::unique_ptr<Policy> Policy::create() {
    return createLayer<Policy>();
}

bool Policy::init() {
    if (!loadAd::init()) return false;
    sol::Director::current().textures().removeAll();
    sol::log("policy");
    namespace s = settings;
    s::set(s::scaleY, false);
    s::set(s::adData, 0);
    // A Music object reads these two switches only when it is built, so the layers created from
    // here on are the ones that start with both on.
    s::set(s::soundState, true);
    s::set(s::effectState, true);
    s::set(s::firstStart, true);
    s::set(s::touchState, true);
    s::set(s::bannerAllowed, false);
    s::set(s::useCase, 2);
    s::set(s::load, 5);
    s::set(s::show, 1);
    sol::log("policy");
    return true;
}

void Policy::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    runAction(sol::sequence(sol::delay(0.4), sol::call([this] {
                                sol::log("policy splash call");
                                runScene(Splash::createScene());
                            })));
}

} // namespace lagovine
