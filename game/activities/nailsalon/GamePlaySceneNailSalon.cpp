#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

namespace lagovine {

GamePlaySceneNailSalon::GamePlaySceneNailSalon()
    : ActivityFrame(activityRow(Activity::NailSalon)) {}

std::unique_ptr<sol::Scene> GamePlaySceneNailSalon::createScene() {
    return createActivityScene<GamePlaySceneNailSalon>("GamePlaySceneNailSalon");
}

std::unique_ptr<GamePlaySceneNailSalon> GamePlaySceneNailSalon::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneNailSalon>(world);
}

} // namespace lagovine
