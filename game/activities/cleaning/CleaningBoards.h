// Small helpers the cleaning tasks share: hit tests in the layer's space and board timelines.
#pragma once

#include "engine/scene/Node.h"
#include "engine/timeline/NodeFile.h"

#include <string>

namespace lagovine::cleaning {

// Every board lies at the layer's origin, so a node's box in its board is its box in the layer.
inline bool boxHas(const sol::Node* node, sol::Vec2 p) {
    return node->boundingBox().containsPoint(p);
}
inline bool boxesMeet(const sol::Node* a, const sol::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

// Loads a board's own timeline, runs it on the board and leaves it paused at frame 0.
inline sol::Timeline* runBoardTimeline(sol::Node* board, const std::string& file) {
    sol::Timeline* timeline = board->runTimeline(sol::nodefile::loadTimeline(file));
    timeline->gotoFrameAndPause(0);
    return timeline;
}

inline std::string numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

} // namespace lagovine::cleaning
