/*
 * Builds an edge body by storing the given size, material and border; the caller owns the result.
 */
#include "engine/physics/Physics.h"

namespace sol {

std::unique_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, PhysicsMaterial material,
                                                        float border) {
    auto body = std::make_unique<PhysicsBody>();
    body->size_ = size;
    body->material_ = material;
    body->border_ = border;
    return body;
}

} // namespace sol
