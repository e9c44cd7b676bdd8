#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

namespace lagovine {

GamePlaySceneJuiceMaking::GamePlaySceneJuiceMaking()
    : ActivityFrame(activityRow(Activity::JuiceMaking)) {}

std::unique_ptr<sol::Scene> GamePlaySceneJuiceMaking::createScene() {
    return createActivityScene<GamePlaySceneJuiceMaking>("GamePlaySceneJuiceMaking");
}

std::unique_ptr<GamePlaySceneJuiceMaking>
GamePlaySceneJuiceMaking::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneJuiceMaking>(world);
}

} // namespace lagovine
