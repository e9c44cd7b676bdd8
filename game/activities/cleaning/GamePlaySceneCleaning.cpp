#include "game/activities/cleaning/GamePlaySceneCleaning.h"

#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

namespace lagovine {
namespace {
const ActivityConfig& frameConfig() {
    static const ActivityConfig config = [] {
        ActivityConfig cfg{"Cleaning.csb", "sounds/cleaningstart.mp3", 3, {35, 440}, {40, 560},
                           {40, 500}, 1, 1};
    cfg.handPointerChild = "HandPointer";
    cfg.handPointerFile = "HandPointer.csb";
    cfg.handPointerLoop = "HandPointerAni";
    cfg.nextScene = &GamePlaySceneJuiceMaking::createScene;
        return cfg;
    }();
    return config;
}
} // namespace

GamePlaySceneCleaning::GamePlaySceneCleaning() : ActivityFrame(frameConfig()) {}

std::unique_ptr<sol::Scene> GamePlaySceneCleaning::createScene() {
    return createActivityScene<GamePlaySceneCleaning>("GamePlaySceneCleaning");
}

std::unique_ptr<GamePlaySceneCleaning> GamePlaySceneCleaning::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneCleaning>(world);
}

} // namespace lagovine
