// Screen density: how many frame pixels a design point takes. The pack holds every picture at
// 1, 2 and 3 pixels a point, and the engine draws its frame at the density's size, so a
// picture shown at scale 1 is copied pixel for pixel; the screen's own stretch of the finished
// frame is the presenter's.
#pragma once

#include "engine/core/Geometry.h"

#include <optional>
#include <string>

namespace sol {

inline constexpr int kMaxDensity = 3;

// The smallest density whose frame is at least the screen's size each way, else the largest:
// the presenter then only ever shrinks the frame a little, or stretches it the least it can.
int densityForScreen(Size screen, Size design);

// The frame's size in pixels at a density.
Size framePixels(Size design, int density);

// A density given by the user ("--density 2"): nullopt unless it is 1, 2 or 3.
std::optional<int> parseDensity(const std::string& text);

} // namespace sol
