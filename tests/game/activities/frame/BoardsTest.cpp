// Hit tests in the layer's space and in a panel's own space, numbered names, board timelines.
#include "game/activities/frame/Boards.h"
#include "engine/timeline/Timeline.h"
#include "tests/game/activities/frame/BoxNode.h"
#include "tests/support/GameFixture.h"

namespace lagovine::test {
namespace {

// A 100 × 50 box whose lower left corner is at (200, 100) in its parent's space.
std::unique_ptr<sol::Node> box(sol::Vec2 corner = {200, 100}, sol::Size size = {100, 50}) {
    return boxNode(corner, size);
}

TEST(BoxHas, TheBoxInItsParentsSpaceHoldsThePoint) {
    const auto node = box();
    struct Case {
        sol::Vec2 p;
        bool inside;
    };
    // The box reaches from (200, 100) to (300, 150). Each point lies one unit or more from an
    // edge, so these cases leave open whether the edge itself counts.
    for (const Case& c : {Case{{250, 125}, true}, Case{{201, 101}, true}, Case{{299, 149}, true},
                          Case{{199, 125}, false}, Case{{301, 125}, false}, Case{{250, 99}, false},
                          Case{{250, 151}, false}}) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(boxHas(node.get(), c.p), c.inside);
    }
}

TEST(BoxHas, ScaleAndAnchorMoveTheBox) {
    const auto node = box({200, 100});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setScale(2);
    // 200 × 100 centred on (200, 100).
    EXPECT_TRUE(boxHas(node.get(), {101, 51}));
    EXPECT_TRUE(boxHas(node.get(), {299, 149}));
    // Doubled about its centre, the box spans x from 100 to 300, so 99 misses it by one.
    EXPECT_FALSE(boxHas(node.get(), {99, 100}));
}

TEST(BoxesMeet, OverlappingBoxesMeetApartOnesDoNot) {
    const auto a = box({200, 100});
    struct Case {
        sol::Vec2 corner;
        bool meet;
    };
    // The first box ends at x 300 and y 150. The last three miss it on the right, above and on the
    // left, where the box at 80 ends at 180.
    for (const Case& c :
         {Case{{250, 120}, true}, Case{{150, 80}, true}, Case{{220, 110}, true},
          Case{{310, 100}, false}, Case{{200, 160}, false}, Case{{80, 100}, false}}) {
        SCOPED_TRACE(testing::Message() << c.corner.x << "," << c.corner.y);
        const auto b = box(c.corner);
        EXPECT_EQ(boxesMeet(a.get(), b.get()), c.meet);
        // Asked both ways round, since the answer must not depend on which box comes first.
        EXPECT_EQ(boxesMeet(b.get(), a.get()), c.meet);
    }
}

// A grid moved and shrunk in the layer: its children's boxes are in the grid's space, so the
// touch has to be taken into that space first.
TEST(BoxHasIn, AChoiceOfAMovedScaledPanelIsTestedInThePanelsSpace) {
    sol::Node layer;
    sol::Node* grid = layer.addChild(std::make_unique<sol::Node>());
    // With the anchor at the corner, the grid's own origin lies exactly at (500, 300) in the
    // layer, which the sums below rely on.
    grid->setAnchorPoint({0, 0});
    grid->setPosition(500, 300);
    grid->setScale(0.5f);
    sol::Node* choice = grid->addChild(box({20, 40}, {60, 60})); // (20, 40)-(80, 100) in the grid

    const sol::Vec2 onChoice{500 + 50 * 0.5f, 300 + 70 * 0.5f}; // (525, 335) in the layer
    // The way back undoes the move, then the scale: (525 - 500) / 0.5 = 50 and (335 - 300) / 0.5 =
    // 70.
    EXPECT_EQ(inPanel(grid, onChoice), sol::Vec2(50, 70));
    EXPECT_TRUE(boxHasIn(grid, choice, onChoice));
    EXPECT_FALSE(boxHas(choice, onChoice)) << "the layer point misses the child's own box";
    // Taken as a layer point, (50, 70) becomes (-900, -460) in the grid, far from the choice.
    EXPECT_FALSE(boxHasIn(grid, choice, {50, 70})) << "a point in grid units is not a GL point";
    // This is x 90 in the grid, past the choice's right edge at 80, while y still fits.
    EXPECT_FALSE(boxHasIn(grid, choice, {500 + 90 * 0.5f, 335}));
}

// The number is written without padding, and the caller adds one itself where names count from 1.
TEST(Numbered, APrefixFollowedByTheDecimalNumber) {
    EXPECT_EQ(numbered("item", 3), "item3");
    EXPECT_EQ(numbered("blacktail", 10), "blacktail10");
    EXPECT_EQ(numbered("Bone", 0 + 1), "Bone1");
    EXPECT_EQ(numbered("", 0), "0");
}

class BoardTimelineTest : public GameTest {};

TEST_F(BoardTimelineTest, RunsTheFilesTimelineOnTheBoardPausedAtTheFrame) {
    sol::Node layer;
    sol::Node* board = layer.addChild(sol::nodefile::load("CleaningDirtyItem.csb"));
    sol::Timeline* t = runBoardTimeline(board, "CleaningDirtyItem.csb");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fileName(), "CleaningDirtyItem.csb");
    EXPECT_EQ(t->currentFrame(), 0);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_TRUE(t->hasAnimation("itemAni"));

    // The last argument is the frame to pause at; without it the timeline above stood at 0. The
    // first one must still be there after this call.
    sol::Timeline* second = runBoardTimeline(board, "CleaningDirtyItem.csb", 1);
    EXPECT_NE(second, t) << "a second timeline of the same file runs on its own";
    EXPECT_EQ(second->currentFrame(), 1);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(t->currentFrame(), 0);
}

// A bone path walks direct children only: a deeper node of the same name is not taken.
TEST(BonePath, WalksDirectChildrenInOrder) {
    auto root = std::make_unique<sol::Node>();
    const auto named = [](const char* name) {
        auto n = std::make_unique<sol::Node>();
        n->setName(name);
        return n;
    };
    sol::Node* main = root->addChild(named("MainBone"));
    // The deeper cap is added before the near one, so a search through all descendants would meet
    // it first and fail the second path below.
    sol::Node* deepCap = main->addChild(named("BodyBone"))->addChild(named("cap"));
    sol::Node* nearCap = main->addChild(named("cap"));
    EXPECT_EQ(bonePath(root.get(), {"MainBone", "BodyBone", "cap"}), deepCap);
    EXPECT_EQ(bonePath(root.get(), {"MainBone", "cap"}), nearCap);
    // With no names to follow, the walk ends where it began, at the root itself.
    EXPECT_EQ(bonePath(root.get(), {}), root.get());
}

TEST(BonePath, AMissingBoneIsReportedAndStoodInForVisibly) {
    auto root = std::make_unique<sol::Node>();
    // The count is read beforehand and compared as a difference, so problems reported earlier do
    // not matter.
    const int problems = sol::assetProblemCount();
    sol::Node* cap = bonePath(root.get(), {"MainBone", "cap"});
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->name(), "cap");
    EXPECT_EQ(sol::assetProblemCount(), problems + 2);
    sol::Node* standIn = root->getChildByName("MainBone");
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->isVisible()) << "a missing part shows as the damaged picture's board";
    EXPECT_EQ(cap->parent(), standIn);
}

} // namespace
} // namespace lagovine::test
