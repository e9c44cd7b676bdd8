// The built scenes whose busiest frame the benchmark composes: one list, so a scene added to
// the game is measured by adding its line here. Entries whose node file is not in the asset
// pack are left out of the run.
#pragma once

#include "engine/core/Geometry.h"

#include <functional>
#include <string>
#include <vector>

#include <memory>

namespace sol {
class Director;
class Node;
class Scene;
} // namespace sol

namespace bench {

struct EmitterSpec {
    std::string file;
    sol::Vec2 position;
};

struct SceneSpec {
    std::string name;
    std::vector<std::string> nodeFiles; // loaded into one scene, in this order
    std::vector<EmitterSpec> emitters;  // all running, as at the busiest moment
    // Brings the loaded trees to their busiest moment (what the game shows or fades in).
    std::function<void(sol::Node& scene)> pose = {};
};

const std::vector<SceneSpec>& sceneSpecs();

// The asset pack at root, searched as the game searches it.
void addGameSearchPaths(sol::Director& director, const std::string& root);
// Whether every node file of the entry is in the pack the director searches.
bool inPack(const SceneSpec& entry, const sol::Director& director);
// The entry's node files in one scene at their busiest: loading bars full, posed.
std::unique_ptr<sol::Scene> busiestScene(const SceneSpec& entry);

} // namespace bench
