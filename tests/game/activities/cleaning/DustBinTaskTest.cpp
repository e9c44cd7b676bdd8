// The dust bin and the grass (DustBinTask.cpp): a dirty item let go away from the bin, and the
// scene busy while one falls in.
#include "tests/game/activities/cleaning/CleaningFixture.h"

#include "engine/scene/Node.h"

namespace lagovine::test {
namespace {

TEST_F(CleaningRules, DirtyItemReleasedOutsideTheBinJumpsHomeAndNothingIsClaimedFor03s) {
    untilItemsLive();
    const sol::Vec2 home0 = position("DirtyitemBg/item0");
    const sol::Vec2 home1 = position("DirtyitemBg/item1");
    down(at("DirtyitemBg/item0"));
    move({500, 560});
    EXPECT_EQ(position("DirtyitemBg/item0"), (sol::Vec2{500, 560}));
    EXPECT_TRUE(node("HandPointer")->isVisible()) << "the hand shows the bin while an item is held";
    up({500, 560});
    EXPECT_EQ(position("DirtyitemBg/item0"), home0);
    EXPECT_FALSE(node("HandPointer")->isVisible());

    // Late inside the 0.3 s another item still cannot be picked up.
    const int clicks = effectCount(kClick);
    const sol::Vec2 item1 = at("DirtyitemBg/item1");
    wait(0.2);
    down(item1);
    move({item1.x + 40, item1.y});
    up({item1.x + 40, item1.y});
    EXPECT_EQ(position("DirtyitemBg/item1"), home1);
    EXPECT_EQ(effectCount(kClick), clicks);

    wait(0.1);
    down(item1);
    move({item1.x + 40, item1.y});
    EXPECT_EQ(position("DirtyitemBg/item1"), (sol::Vec2{item1.x + 40, item1.y}));
    EXPECT_EQ(effectCount(kClick), clicks + 1);
    up({item1.x + 40, item1.y});
}

// While a dirty item falls into the bin the scene is busy: for 1.5 s no other item is taken
// (no click, it does not follow the finger), then the next one is.
TEST_F(CleaningRules, NoItemIsTakenWhileOneFallsIntoTheBin) {
    untilItemsLive();
    drag(at("DirtyitemBg/item0"), at("DirtyitemBg/DustBin"));
    const int clicks = effectCount(kClick);
    const sol::Vec2 home = position("DirtyitemBg/item1");
    wait(1.2);
    drag(at("DirtyitemBg/item1"), {480, 600});
    EXPECT_EQ(effectCount(kClick), clicks) << "taken while busy";
    EXPECT_EQ(position("DirtyitemBg/item1"), home);
    wait(0.4);
    down(at("DirtyitemBg/item1"));
    EXPECT_EQ(effectCount(kClick), clicks + 1);
}

} // namespace
} // namespace lagovine::test
