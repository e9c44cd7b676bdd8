// The physics the scenes ask for: a world, static edge bodies and contact callbacks. Nothing
// here ever moves, so no contact is ever produced; the callbacks exist for the scenes that
// set them.
#pragma once

#include "engine/core/Geometry.h"

#include <functional>
#include <memory>

namespace sol {

struct PhysicsMaterial {
    float density = 0.1f, restitution = 0.5f, friction = 0.5f;
};

class PhysicsBody {
public:
    static std::unique_ptr<PhysicsBody> createEdgeBox(Size size, PhysicsMaterial material,
                                                      float border);
    [[nodiscard]] Size size() const { return size_; }
    [[nodiscard]] bool isDynamic() const { return false; }

private:
    Size size_;
    PhysicsMaterial material_;
    float border_ = 1;
};

class PhysicsWorld {
public:
    [[nodiscard]] Vec2 gravity() const { return gravity_; }

private:
    Vec2 gravity_{0, -98};
};

struct PhysicsContact {};

struct ContactListener {
    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<bool(PhysicsContact&)> onContactPreSolve;
    std::function<void(PhysicsContact&)> onContactPostSolve;
};

} // namespace sol
