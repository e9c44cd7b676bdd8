// The third activity: three injured children are treated.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneinjuries : public ActivityFrame {
public:
    GamePlaySceneinjuries();
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<GamePlaySceneinjuries> create(sol::PhysicsWorld* world);
};

} // namespace lagovine
