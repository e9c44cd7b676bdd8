#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

namespace lagovine {
namespace {
const ActivityConfig& frameConfig() {
    static const ActivityConfig config = [] {
        ActivityConfig cfg{"sunbathing.csb",
                           "sounds/sunbathingstart.mp3",
                           1,
                           {210, 550},
                           {800, 40},
                           {880, 40},
                           0,
                           6};
        cfg.handPointerChild = "Handpointer";
        cfg.handPointerFile = "subbathingitemIndi.csb";
        cfg.next = ActivityConfig::Next::None;
        cfg.interstitial = false;
        cfg.nextScene = nullptr;
        return cfg;
    }();
    return config;
}
} // namespace

GamePlaySceneSunBathing::GamePlaySceneSunBathing() : ActivityFrame(frameConfig()) {}

std::unique_ptr<sol::Scene> GamePlaySceneSunBathing::createScene() {
    return createActivityScene<GamePlaySceneSunBathing>("GamePlaySceneSunBathing");
}

std::unique_ptr<GamePlaySceneSunBathing> GamePlaySceneSunBathing::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneSunBathing>(world);
}

} // namespace lagovine
