// The root of a running tree, optionally with a physics world.
#pragma once

#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"

#include <memory>

namespace sol {

class Scene : public Node {
public:
    Scene();
    ~Scene() override;
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    static std::unique_ptr<Scene> createWithPhysics();
    [[nodiscard]] PhysicsWorld* physicsWorld() const { return world_.get(); }

private:
    std::unique_ptr<PhysicsWorld> world_;
};

} // namespace sol
