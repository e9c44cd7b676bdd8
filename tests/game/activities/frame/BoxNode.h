// A plain node whose box is known: its lower left corner at `corner` in its parent's space.
#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace lagovine::test {

inline std::unique_ptr<sol::Node> boxNode(sol::Vec2 corner, sol::Size size) {
    auto n = std::make_unique<sol::Node>();
    n->setContentSize(size);
    n->setAnchorPoint({0, 0});
    n->setPosition(corner);
    return n;
}

} // namespace lagovine::test
