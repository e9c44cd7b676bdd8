// The six activities in the game's order, numbered from 1 as the selection board, the reward
// popup and the stored hand pointer count them.
#pragma once

#include "engine/scene/Scene.h"

#include <memory>

namespace lagovine {

using SceneMaker = std::unique_ptr<sol::Scene> (*)();

// The createScene of activity `number` (1 cleaning … 6 sun bathing), null for any other number.
[[nodiscard]] SceneMaker activityScene(unsigned number);

} // namespace lagovine
