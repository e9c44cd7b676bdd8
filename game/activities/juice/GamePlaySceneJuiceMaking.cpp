#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

#include "game/activities/injuries/GamePlaySceneinjuries.h"

namespace lagovine {
namespace {
const ActivityConfig& frameConfig() {
    static const ActivityConfig config = [] {
        ActivityConfig cfg{"JuiceMaking.csb",
                           "sounds/smoothmakingstart.mp3",
                           2,
                           {160, 30},
                           {40, 30},
                           {100, 30},
                           2,
                           2};
        cfg.nextScene = &GamePlaySceneinjuries::createScene;
        return cfg;
    }();
    return config;
}
} // namespace

GamePlaySceneJuiceMaking::GamePlaySceneJuiceMaking() : ActivityFrame(frameConfig()) {}

std::unique_ptr<sol::Scene> GamePlaySceneJuiceMaking::createScene() {
    return createActivityScene<GamePlaySceneJuiceMaking>("GamePlaySceneJuiceMaking");
}

std::unique_ptr<GamePlaySceneJuiceMaking>
GamePlaySceneJuiceMaking::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneJuiceMaking>(world);
}

} // namespace lagovine
