// The built scenes whose busiest frame the benchmark composes: one list, so a scene added to
// the game is measured by adding its line here. Entries whose node file is not in the asset
// pack are left out of the run.
#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <vector>

namespace bench {

struct EmitterSpec {
    std::string file;
    sol::Vec2 position;
};

struct SceneSpec {
    std::string name;
    std::vector<std::string> nodeFiles; // loaded into one scene, in this order
    std::vector<EmitterSpec> emitters;  // all running, as at the busiest moment
};

const std::vector<SceneSpec>& sceneSpecs();

} // namespace bench
