// The draggable tool: when it can be picked, what a pick does to its board timeline, its two
// kinds of drop, landing and going home.
#include "game/activities/frame/Tool.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/frame/Boards.h"
#include "tests/game/activities/frame/BoxNode.h"
#include "tests/support/GameFixture.h"

namespace lagovine::test {
namespace {

std::unique_ptr<sol::Node> box(sol::Vec2 corner, sol::Size size = {40, 40}) {
    return boxNode(corner, size);
}

// The order of the members matters: they are initialised as declared, and item and target are
// added to the layer, which owns them. The item covers (100, 100) to (140, 140).
class ToolTest : public ::testing::Test {
protected:
    sol::Node layer;
    sol::Node* item = layer.addChild(box({100, 100}));
    sol::Node* target = layer.addChild(box({300, 100}, {100, 100})); // (300, 100)-(400, 200)
};

TEST_F(ToolTest, OnlyALiveToolIsPickedAndOnlyOnItsBox) {
    Tool tool{.node = item};
    EXPECT_FALSE(tool.canPick({120, 120})) << "not live yet";
    tool.active = true;
    EXPECT_TRUE(tool.canPick({120, 120}));
    // 20 past the box's right edge at x 140, so a live tool is still refused away from its box.
    EXPECT_FALSE(tool.canPick({160, 120}));
    item->setVisible(false);
    EXPECT_TRUE(tool.canPick({120, 120})) << "a hidden tool keeps its box";
}

TEST_F(ToolTest, FirstPickableIsTheFirstLiveToolUnderTheFinger) {
    sol::Node* other = layer.addChild(box({110, 110}));
    // Tools 0 and 2 share one node, which covers (100, 100) to (140, 140); tool 1's node covers
    // (110, 110) to (150, 150). At (125, 125) both boxes are hit and the lower live index wins. At
    // (105, 105) tool 1 is missed, so the search goes on to tool 2.
    Tool tools[3] = {
        {.node = item}, {.node = other, .active = true}, {.node = item, .active = true}};
    EXPECT_EQ(firstPickable(tools, {125, 125}), 1) << "tool 0 is under the finger but not live";
    EXPECT_EQ(firstPickable(tools, {105, 105}), 2);
    EXPECT_EQ(firstPickable(tools, {10, 10}), -1);
    // An empty list gives the same -1 as a miss, so callers need one check for both.
    EXPECT_EQ(firstPickable({}, {125, 125}), -1);
}

// The finger at (290, 150) with the tool's box reaching over the target's edge, and the finger
// on the target with the tool's box elsewhere: each kind of drop answers only one of them.
TEST_F(ToolTest, ADropIsEitherBoxesMeetingOrTheTargetHoldingTheFinger) {
    struct Case {
        Tool::Drop drop;
        sol::Vec2 toolAt, finger;
        bool reached;
    };
    // At (280, 150) the 40-wide tool reaches x 320, past the target's left edge at 300, while the
    // finger at 290 falls short of it. At (100, 100) the tool ends at x 140 but the finger is
    // inside the target. In the last pair the tool ends at 240 and the finger is at 220, so
    // neither rule is met.
    for (const Case& c : {Case{Tool::Drop::BoxesMeet, {280, 150}, {290, 150}, true},
                          Case{Tool::Drop::TargetHasPoint, {280, 150}, {290, 150}, false},
                          Case{Tool::Drop::BoxesMeet, {100, 100}, {350, 150}, false},
                          Case{Tool::Drop::TargetHasPoint, {100, 100}, {350, 150}, true},
                          Case{Tool::Drop::BoxesMeet, {200, 100}, {220, 120}, false},
                          Case{Tool::Drop::TargetHasPoint, {200, 100}, {220, 120}, false}}) {
        SCOPED_TRACE(testing::Message() << (c.drop == Tool::Drop::BoxesMeet ? "boxes " : "point ")
                                        << c.toolAt.x << " finger " << c.finger.x);
        Tool tool{.node = item, .drop = c.drop};
        item->setPosition(c.toolAt);
        EXPECT_EQ(tool.reaches(target, c.finger), c.reached);
    }
}

TEST_F(ToolTest, FollowLandAndGoHome) {
    Tool tool{.node = item, .active = true, .dragging = true, .home = {52.03f, 488.11f}};
    tool.follow({333, 144});
    EXPECT_EQ(item->position(), sol::Vec2(333, 144));
    // Landing takes the tool out of play by clearing both flags, whereas a pick leaves active set.
    tool.land();
    EXPECT_FALSE(tool.active);
    EXPECT_FALSE(tool.dragging);

    item->setScale(1.0f);
    // The tool has landed and is no longer dragged, yet it still moves: goHome does not look at
    // the flags. The test for dragging belongs to the frame's jumpBack.
    tool.goHome();
    EXPECT_EQ(item->position(), sol::Vec2(52.03f, 488.11f));
    EXPECT_FLOAT_EQ(item->scaleX(), 1.0f) << "no home scale: the scale it has";
    EXPECT_TRUE(item->isVisible());

    tool.homeScale = 0.68f;
    tool.hideOnRelease = true;
    tool.goHome();
    EXPECT_FLOAT_EQ(item->scaleX(), 0.68f);
    EXPECT_FLOAT_EQ(item->scaleY(), 0.68f);
    EXPECT_FALSE(item->isVisible());
}

// The dirty-item board of the cleaning pack: "Empty" starts at frame 150, "itemAni" loops.
class ToolPickTest : public GameTest {
protected:
    // The board is set looping "itemAni" before each test, so a pick that changes the animation
    // can be told from one that leaves it alone. runBoardTimeline by itself would leave the
    // timeline paused.
    void SetUp() override {
        GameTest::SetUp();
        board = layer.addChild(sol::nodefile::load("CleaningDirtyItem.csb"));
        timeline = runBoardTimeline(board, "CleaningDirtyItem.csb");
        timeline->play("itemAni", true);
    }
    sol::Node layer;
    sol::Node* board = nullptr;
    sol::Timeline* timeline = nullptr;
};

TEST_F(ToolPickTest, APickWithAFrameRestartsTheBoardThereOnce) {
    Tool tool{.node = board,
              .active = true,
              .timeline = timeline,
              .pickFrame = 150,
              .pickAnimation = "Empty"};
    tool.pick();
    EXPECT_TRUE(tool.dragging);
    EXPECT_TRUE(tool.active) << "a pick leaves the tool live until it lands";
    EXPECT_EQ(timeline->currentAnimation(), "Empty");
    // No time passes between the pick and this check, so the frame is still the one the pick
    // jumped to.
    EXPECT_EQ(timeline->currentFrame(), 150);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(ToolPickTest, APickWithoutAFramePlaysTheAnimationFromItsStart) {
    // The tool is not active here and pick() still starts the drag. Whether a tool is live is
    // asked by canPick, so callers must ask it first.
    Tool tool{.node = board, .timeline = timeline, .pickAnimation = "Empty"};
    tool.pick();
    EXPECT_TRUE(tool.dragging);
    EXPECT_EQ(timeline->currentAnimation(), "Empty");
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(ToolPickTest, APickWithoutAnAnimationLeavesTheBoardAlone) {
    // Without an animation name the frame is ignored too: the drag starts, but the board keeps
    // looping and does not jump to 150.
    Tool tool{.node = board, .timeline = timeline, .pickFrame = 150};
    tool.pick();
    EXPECT_TRUE(tool.dragging);
    EXPECT_EQ(timeline->currentAnimation(), "itemAni");
    EXPECT_NE(timeline->currentFrame(), 150);
}

} // namespace
} // namespace lagovine::test
