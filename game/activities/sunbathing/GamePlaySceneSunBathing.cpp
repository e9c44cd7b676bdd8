#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

namespace lagovine {

GamePlaySceneSunBathing::GamePlaySceneSunBathing()
    : ActivityFrame(activityRow(Activity::SunBathing)) {}

std::unique_ptr<sol::Scene> GamePlaySceneSunBathing::createScene() {
    return createActivityScene<GamePlaySceneSunBathing>("GamePlaySceneSunBathing");
}

std::unique_ptr<GamePlaySceneSunBathing> GamePlaySceneSunBathing::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneSunBathing>(world);
}

} // namespace lagovine
