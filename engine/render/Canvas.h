// What nodes draw onto. Coordinates are design (world) space; the canvas maps them to pixels.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

namespace sol {

enum class BlendMode { Normal, Additive };

class Canvas {
public:
    virtual ~Canvas() = default;
    // Draws the source rectangle of image (in the picture's points, Image::size(), origin top
    // left), whose bottom-left corner maps to local (0, 0) and whose size in local units equals
    // src's size, through world; opacity and tint multiply the picture.
    virtual void drawImage(const Image& image, const Rect& src, const Affine& world,
                           uint8_t opacity, Color3 tint, BlendMode blend = BlendMode::Normal) = 0;
};

} // namespace sol
