#include "game/activities/injuries/GamePlaySceneinjuries.h"

namespace lagovine {

GamePlaySceneinjuries::GamePlaySceneinjuries() : ActivityFrame(activityRow(Activity::Injuries)) {}

std::unique_ptr<sol::Scene> GamePlaySceneinjuries::createScene() {
    return createActivityScene<GamePlaySceneinjuries>("GamePlaySceneinjuries");
}

std::unique_ptr<GamePlaySceneinjuries> GamePlaySceneinjuries::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneinjuries>(world);
}

} // namespace lagovine
