/*
 * Sizes a new scene from the director and centres its anchor; a physics world exists only when
 * createWithPhysics adds one.
 */
#include "engine/scene/Scene.h"

#include "engine/platform/Director.h"

namespace sol {

Scene::Scene() {
    const Director* d = Director::get();
    // A scene can be built before any director exists.
    setContentSize(d ? d->designSize() : Director::kDefaultDesign);
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

Scene::~Scene() = default;

std::unique_ptr<Scene> Scene::createWithPhysics() {
    auto scene = std::make_unique<Scene>();
    scene->world_ = std::make_unique<PhysicsWorld>();
    return scene;
}

} // namespace sol
