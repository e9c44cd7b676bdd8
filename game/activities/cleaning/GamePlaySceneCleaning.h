// The first activity: the pool area is tidied and repaired.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneCleaning : public ActivityFrame {
public:
    GamePlaySceneCleaning();
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<GamePlaySceneCleaning> create(sol::PhysicsWorld* world);
};

} // namespace lagovine
