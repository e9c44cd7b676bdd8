// What the nail salon's files share: where the dragged things rest, and the sprites the scene
// gives new pictures.
#pragma once

#include "engine/core/Geometry.h"

#include <string>

namespace sol {
class Node;
class Sprite;
} // namespace sol

namespace lagovine::nailsalon {

inline constexpr sol::Vec2 kShapeCopyRest{909.56f, 282.73f};
inline constexpr sol::Vec2 kPanelCopyRest{909.48f, 301.46f}; // sticker and style copies
inline constexpr sol::Vec2 kBrushRest{908.11f, 289.79f};

// The direct child so named, as a sprite. A missing child, or one that shows no picture, is
// logged once and replaced by a hidden stand-in sprite, so the scene goes on.
sol::Sprite* spriteChild(sol::Node* parent, const std::string& name);

} // namespace lagovine::nailsalon
