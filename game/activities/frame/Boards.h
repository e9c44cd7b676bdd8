// What every activity does with its boards: hit tests, numbered node names, board timelines.
//   Boards lie at the layer's origin, so a node's box in its board is its box in the layer:
//     if (boxHas(tool, p)) ...              a pick: the box contains the touch point P
//     if (boxesMeet(tool, target)) ...      a drop: the two boxes overlap
//   Grids and tap panels that are moved or scaled test the touch's GL location in their own
//   space instead (ActivityFrame::touchGL()):
//     if (boxHasIn(grid, choice, touchGL())) ...
//   sol::lookup(board, numbered("item", i)) finds "item0", "item1", ...
//   bonePath(boy, {"MainBone", "BodyBone", "faceBone", "cap1_1"}) walks direct children.
//   runBoardTimeline(board, "X.csb") runs the file's timeline on the board, paused at frame 0.
//   Board back = boardIn(mainNode, "BackBg", "X.csb")       a board and its timeline
//   Character boy = characterIn(back.node, "Boy", "Y.csb")  a child, breathing from the start
#pragma once

#include "engine/scene/Node.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

#include <initializer_list>
#include <string>

namespace lagovine {

// Whether the node's box (in its parent's space) contains p, a point in that same space.
[[nodiscard]] inline bool boxHas(const sol::Node* node, sol::Vec2 p) {
    return node->boundingBox().containsPoint(p);
}

// Whether the boxes of two nodes with a common space overlap.
[[nodiscard]] inline bool boxesMeet(const sol::Node* a, const sol::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

// A GL (world) point in the panel's own space.
[[nodiscard]] inline sol::Vec2 inPanel(const sol::Node* panel, sol::Vec2 gl) {
    return panel->convertToNodeSpace(gl);
}

// Whether the node's box, taken in the panel's space (the node is the panel's child), contains
// the GL point converted into that space.
[[nodiscard]] inline bool boxHasIn(const sol::Node* panel, const sol::Node* node, sol::Vec2 gl) {
    return boxHas(node, inPanel(panel, gl));
}

// A prefix followed by the decimal number: numbered("item", 3) is "item3".
[[nodiscard]] inline std::string numbered(const std::string& prefix, int i) {
    return prefix + std::to_string(i);
}

// A walk of direct children from `from`, each looked up as sol::lookup does (a missing one is
// reported and stood in for, so the walk goes on).
[[nodiscard]] inline sol::Node* bonePath(sol::Node* from,
                                         std::initializer_list<const char*> names) {
    for (const char* name : names)
        from = sol::lookup(from, name);
    return from;
}

// Loads a board's own timeline, runs it on the board and leaves it paused at `frame`.
inline sol::Timeline* runBoardTimeline(sol::Node* board, const std::string& file, int frame = 0) {
    sol::Timeline* timeline = board->runTimeline(sol::nodefile::loadTimeline(file));
    timeline->gotoFrameAndPause(frame);
    return timeline;
}

// A board (a node of the scene's tree) with its own timeline running on it.
struct Board {
    sol::Node* node = nullptr;
    sol::Timeline* timeline = nullptr;
};

// The child `name` of `parent` as a board: `file`'s timeline runs on it, paused at `frame`.
inline Board boardIn(sol::Node* parent, const std::string& name, const std::string& file,
                     int frame = 0) {
    Board board{.node = sol::lookup(parent, name)};
    board.timeline = runBoardTimeline(board.node, file, frame);
    return board;
}

// A child of the scene: its node and two copies of its own file's timeline, so the body can go
// on breathing while the face (or whatever else the child does) plays on the other.
struct Character {
    sol::Node* node = nullptr;
    sol::Timeline* body = nullptr;
    sol::Timeline* face = nullptr;
};

// The child `name` of `parent`, both timelines of `file` paused at `frame`, the body breathing.
inline Character characterIn(sol::Node* parent, const std::string& name, const std::string& file,
                             int frame = 0) {
    Character c{.node = sol::lookup(parent, name)};
    c.body = runBoardTimeline(c.node, file, frame);
    c.face = runBoardTimeline(c.node, file, frame);
    c.body->play("Breathing", true);
    return c;
}

} // namespace lagovine
