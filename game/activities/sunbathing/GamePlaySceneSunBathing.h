// The sixth and last activity: sun bathing.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneSunBathing : public ActivityFrame {
public:
    GamePlaySceneSunBathing();
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<GamePlaySceneSunBathing> create(sol::PhysicsWorld* world);
};

} // namespace lagovine
