#include "engine/scene/Scene.h"

#include "engine/platform/Director.h"

namespace sol {

Scene::Scene() {
    const Director* d = Director::get();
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

std::unique_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, PhysicsMaterial material,
                                                        float border) {
    auto body = std::make_unique<PhysicsBody>();
    body->size_ = size;
    body->material_ = material;
    body->border_ = border;
    return body;
}

} // namespace sol
