#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

namespace lagovine {
namespace {
const ActivityConfig& frameConfig() {
    static const ActivityConfig config = [] {
        ActivityConfig cfg{"NailSalon.csb",
                           "sounds/NailSalonstart.mp3",
                           1,
                           {160, 550},
                           {40, 550},
                           {100, 550},
                           5,
                           0};
        cfg.handPointerChild = "Handpointer";
        cfg.handPointerFile = "NailSalonHandPointer.csb";
        cfg.next = ActivityConfig::Next::Gated;
        cfg.nextScene = &GamePlaySceneSunBathing::createScene;
        return cfg;
    }();
    return config;
}
} // namespace

GamePlaySceneNailSalon::GamePlaySceneNailSalon() : ActivityFrame(frameConfig()) {}

std::unique_ptr<sol::Scene> GamePlaySceneNailSalon::createScene() {
    return createActivityScene<GamePlaySceneNailSalon>("GamePlaySceneNailSalon");
}

std::unique_ptr<GamePlaySceneNailSalon> GamePlaySceneNailSalon::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneNailSalon>(world);
}

} // namespace lagovine
