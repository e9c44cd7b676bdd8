// The scene object pattern: `create` builds and initialises a layer (null when its
// initialisation fails), `createScene` puts it alone into a new scene.
#pragma once

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <utility>

namespace lagovine {

template <class L, class... Args> std::unique_ptr<L> createLayer(Args&&... args) {
    auto layer = std::make_unique<L>();
    if (!layer->init(std::forward<Args>(args)...)) return nullptr;
    return layer;
}

// A scene holding the layer, or null (logged) when the layer could not be set up; the
// director then keeps the current scene.
template <class L>
std::unique_ptr<sol::Scene> sceneWithLayer(std::unique_ptr<sol::Scene> scene,
                                           std::unique_ptr<L> layer, const char* className) {
    if (!layer) {
        sol::log("scene: %s could not be set up", className);
        return nullptr;
    }
    scene->addChild(std::move(layer));
    return scene;
}

} // namespace lagovine
