// The second activity: juice for three guests.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneJuiceMaking : public ActivityFrame {
public:
    GamePlaySceneJuiceMaking();
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<GamePlaySceneJuiceMaking> create(sol::PhysicsWorld* world);
};

} // namespace lagovine
