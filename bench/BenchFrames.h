// The frames every renderer in the benchmark composes: one full-screen background and
// sprites of 64-400 px with opaque bodies and soft edges, as a scene's pictures are: about a
// third scaled, a tenth rotated, a quarter faded and another quarter tinted.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

struct SpriteSpec {
    int picture = 0;    // index into Frame::pictures
    sol::Vec2 position; // design coordinates of the centre
    float scale = 1;    // uniform
    float rotation = 0; // degrees, clockwise
    uint8_t opacity = 255;
    sol::Color3 tint;
};

struct Frame {
    std::vector<std::shared_ptr<sol::Image>> pictures; // [0] is the background
    std::vector<SpriteSpec> sprites;
};

// Deterministic for a given count.
Frame makeFrame(int sprites);

// A neutral scene, not shaped after the game's pictures: a pool of 32 pictures of 64-400 x
// 64-300 px (ellipses and rounded boxes with antialiased transparent edges over gradients) at
// random centres over an opaque full-screen background; 30 % scaled 0.5-1.5 x, 10 % turned
// 10-350 degrees, 25 % faded (alpha 96-254), 25 % tinted, each drawn independently of the rest.
Frame makeNeutralFrame(int sprites);

} // namespace bench
