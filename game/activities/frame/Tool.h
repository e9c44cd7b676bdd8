// One thing the player drags: live while `active`, picked up by a touch on its box, following
// the finger while `dragging`, landing on its target, or let go elsewhere and sent back to rest
// by ActivityFrame::jumpBack. An activity keeps its tools as members named after what they are
// (`legTools[i].active` is leg tool i's live flag) and fills them in buildScene:
//   legTools[i] = {.node = sol::lookup(board, numbered("item", i)), .home = kLegToolHome[i],
//                  .timeline = working1Timeline, .pickFrame = kLegToolFrames[i],
//                  .pickAnimation = numbered("Empty", i), .indicator = numbered("itemAni", i)};
// and in its handlers:
//   began:  if (int i = firstPickable(legTools, p); i >= 0) { pickUp(legTools[i]); ... }
//   moved:  tool.follow(p); if (tool.reaches(target, p)) { tool.land(); ...the drop... }
//   ended:  jumpBack(tool);   // does nothing unless the tool is still being dragged
#pragma once

#include "engine/core/Geometry.h"

#include <optional>
#include <span>
#include <string>

namespace sol {
class Node;
class Timeline;
} // namespace sol

namespace lagovine {

struct Tool {
    // How a dragged tool meets its target: the two boxes overlap, or the target's box holds
    // the finger.
    enum class Drop { BoxesMeet, TargetHasPoint };

    sol::Node* node = nullptr;
    bool active = false;                 // may be picked up
    bool dragging = false;               // between the pick and the drop or the release
    sol::Vec2 home = {};                 // where a release puts it
    std::optional<float> homeScale = {}; // and at which scale, where the activity gives one
    sol::Timeline* timeline = nullptr;   // the board timeline its pick and indicator play on
    // A pick restarts `timeline` at this frame with pickAnimation; without a frame it stops
    // the timeline and plays pickAnimation once. No pickAnimation: the timeline is left alone.
    std::optional<int> pickFrame = {};
    std::string pickAnimation = {};
    std::string indicator = {}; // its looping hint, restarted when a release has settled
    double releaseDelay = 0.3;  // how long a release keeps the scene busy
    bool hideOnRelease = false;
    Drop drop = Drop::BoxesMeet;

    // Live, and its box contains the touch point p.
    [[nodiscard]] bool canPick(sol::Vec2 p) const;
    // The pick without its click (ActivityFrame::pickUp clicks): the pick animation, dragging.
    void pick();
    void follow(sol::Vec2 p);
    // Whether the tool, dragged to the finger at p, has reached the target.
    [[nodiscard]] bool reaches(const sol::Node* target, sol::Vec2 p) const;
    // Reached its target: neither live nor dragging any more.
    void land();
    // At its home (and home scale), hidden if it hides on release.
    void goHome();
};

// The index of the first tool that can be picked at p, or -1.
[[nodiscard]] int firstPickable(std::span<const Tool> tools, sol::Vec2 p);

} // namespace lagovine
