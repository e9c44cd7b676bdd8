// Readable class names of nodes and scenes, for the hosts' event lines ("scene MainMenu").
#pragma once

#include <string>

namespace sol {
class Node;
class Scene;
} // namespace sol

namespace lagovine::hosts {

// The node's class without its namespace ("MainMenu", "Sprite").
std::string nodeClass(const sol::Node* node);
// The class of the scene's layer (its first child), or "(none)".
std::string sceneClass(const sol::Scene* scene);

} // namespace lagovine::hosts
