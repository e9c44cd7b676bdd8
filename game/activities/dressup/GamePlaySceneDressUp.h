// The fourth activity: two models are dressed and photographed.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneDressUp : public ActivityFrame {
public:
    GamePlaySceneDressUp();
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<GamePlaySceneDressUp> create(sol::PhysicsWorld* world);
};

} // namespace lagovine
