#include "game/activities/injuries/GamePlaySceneinjuries.h"

#include "game/activities/dressup/GamePlaySceneDressUp.h"

namespace lagovine {
namespace {
const ActivityConfig& frameConfig() {
    static const ActivityConfig config = [] {
        ActivityConfig cfg{"injuries.csb",
                           "sounds/injuriesstart.mp3",
                           2,
                           {900, 430},
                           {900, 550},
                           {900, 490},
                           3,
                           3};
        cfg.nextScene = &GamePlaySceneDressUp::createScene;
        return cfg;
    }();
    return config;
}
} // namespace

GamePlaySceneinjuries::GamePlaySceneinjuries() : ActivityFrame(frameConfig()) {}

std::unique_ptr<sol::Scene> GamePlaySceneinjuries::createScene() {
    return createActivityScene<GamePlaySceneinjuries>("GamePlaySceneinjuries");
}

std::unique_ptr<GamePlaySceneinjuries> GamePlaySceneinjuries::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneinjuries>(world);
}

} // namespace lagovine
