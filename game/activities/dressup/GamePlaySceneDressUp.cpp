#include "game/activities/dressup/GamePlaySceneDressUp.h"

namespace lagovine {

GamePlaySceneDressUp::GamePlaySceneDressUp() : ActivityFrame(activityRow(Activity::DressUp)) {}

std::unique_ptr<sol::Scene> GamePlaySceneDressUp::createScene() {
    return createActivityScene<GamePlaySceneDressUp>("GamePlaySceneDressUp");
}

std::unique_ptr<GamePlaySceneDressUp> GamePlaySceneDressUp::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneDressUp>(world);
}

} // namespace lagovine
