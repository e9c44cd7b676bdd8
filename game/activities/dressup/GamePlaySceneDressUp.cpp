#include "game/activities/dressup/GamePlaySceneDressUp.h"

#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

namespace lagovine {
namespace {
const ActivityConfig& frameConfig() {
    static const ActivityConfig config = [] {
        ActivityConfig cfg{
            "DressUP.csb", "sounds/Dressstart.mp3", 1.5, {220, 550}, {40, 550}, {100, 550}, 4, 0};
        cfg.frameEmitters = false;
        cfg.buttonsOnlyWhenVisible = true;
        cfg.nextScene = &GamePlaySceneNailSalon::createScene;
        return cfg;
    }();
    return config;
}
} // namespace

GamePlaySceneDressUp::GamePlaySceneDressUp() : ActivityFrame(frameConfig()) {}

std::unique_ptr<sol::Scene> GamePlaySceneDressUp::createScene() {
    return createActivityScene<GamePlaySceneDressUp>("GamePlaySceneDressUp");
}

std::unique_ptr<GamePlaySceneDressUp> GamePlaySceneDressUp::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneDressUp>(world);
}

} // namespace lagovine
