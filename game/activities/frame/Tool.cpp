/*
 * Carries one draggable item through its life: pick sets `dragging`, follow moves the node,
 * reaches tests the target, and either land or goHome finishes. The caller checks canPick first
 * and tests `dragging` before following, since pick and follow check neither flag.
 */
#include "game/activities/frame/Tool.h"

#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/frame/Boards.h"

#include <cassert>

namespace lagovine {

bool Tool::canPick(sol::Vec2 p) const {
    return active && boxHas(node, p);
}

void Tool::pick() {
    if (timeline && !pickAnimation.empty()) {
        if (pickFrame) {
            timeline->restartAt(*pickFrame, pickAnimation);
        } else {
            timeline->stop();
            timeline->play(pickAnimation, false);
        }
    }
    dragging = true;
}

void Tool::follow(sol::Vec2 p) {
    node->setPosition(p);
}

// For BoxesMeet the node's own box counts, so follow(p) has to run first; TargetHasPoint looks at
// p alone.
bool Tool::reaches(const sol::Node* target, sol::Vec2 p) const {
    assert(target && "a tool is dropped onto a target that exists");
    return drop == Drop::BoxesMeet ? boxesMeet(node, target) : boxHas(target, p);
}

void Tool::land() {
    active = dragging = false;
}

// Leaves both flags as they are, so a released tool can stay live.
void Tool::goHome() {
    node->setPosition(home);
    if (homeScale) node->setScale(*homeScale);
    if (hideOnRelease) node->setVisible(false);
}

int firstPickable(std::span<const Tool> tools, sol::Vec2 p) {
    for (size_t i = 0; i < tools.size(); ++i)
        if (tools[i].canPick(p)) return static_cast<int>(i);
    return -1;
}

} // namespace lagovine
