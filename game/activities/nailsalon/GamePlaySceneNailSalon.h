// The fifth activity: the nail salon.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneNailSalon : public ActivityFrame {
public:
    GamePlaySceneNailSalon();
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<GamePlaySceneNailSalon> create(sol::PhysicsWorld* world);
};

} // namespace lagovine
