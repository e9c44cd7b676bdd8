// A full-screen node (the design area) that scene code derives from.
#pragma once

#include "engine/scene/Node.h"

namespace sol {

class Layer : public Node {
public:
    Layer();
    // Initialisation of derived layers; returns false when the layer cannot be set up.
    virtual bool init() { return true; }
};

} // namespace sol
