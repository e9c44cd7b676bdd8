// The rules every tool and task of the cleaning activity follows, driven through touches only:
// let go away from its target, tapped once, a repair item before its turn, home while a step
// is pending. Each task's own rules are in the files of their tasks (DustBinTaskTest,
// SpeakerRepairTest, PoolRepairTest).
#include "tests/game/activities/cleaning/CleaningFixture.h"

#include "engine/scene/Node.h"
#include "engine/storage/Store.h"
#include "engine/timeline/Timeline.h"
#include "game/app/settings.h"

#include <ostream>
#include <string>

namespace lagovine::test {
namespace {

// A dragged tool let go away from its target: it is back at its rest place at once, the next
// touch finds the scene busy, and 0.3 s later the tool's idle loop runs again.
struct Release {
    // Also the path by which the node is looked up, and the text gtest prints for the case.
    const char* tool;
    // The helper that makes this tool live, called through the member pointer on the test's own
    // fixture.
    void (CleaningFixture::*until)();
    bool fixedRest; // else it goes back to where it was picked up
    sol::Vec2 rest;
    const char* board; // owner of the timeline the idle loop plays on
    const char* idle;
};

// gtest finds this by argument-dependent lookup and prints the tool's path for a case, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const Release& r, std::ostream* out) {
    *out << r.tool;
}

// Adding the parameter interface to the ordinary fixture gives each case its own SetUp, and so its
// own fresh scene.
class ReleasedTool : public CleaningFixture, public ::testing::WithParamInterface<Release> {};

TEST_P(ReleasedTool, JumpsToItsRestPlaceAndIdlesAgainAfter03s) {
    const Release& c = GetParam();
    (this->*c.until)();
    // The board's first timeline is the one watched. It belongs to the board, so it is read here
    // and not driven by the test.
    const sol::Timeline* timeline = node(c.board)->timelines().front().get();
    // Without a fixed rest place the position must be read now, before the pick-up moves the tool.
    const sol::Vec2 rest = c.fixedRest ? c.rest : position(c.tool);
    const int clicks = effectCount(kClick);
    down(at(c.tool));
    // Fatal, because a tool that was not picked up would still be at rest and the checks after the
    // release would mean little.
    ASSERT_EQ(effectCount(kClick), clicks + 1) << "picked up";
    const sol::Vec2 away{480, 600};
    move(away);
    EXPECT_EQ(position(c.tool), away);
    up(away);
    EXPECT_EQ(position(c.tool), rest);
    // The idle loop must not be current yet; it comes back only after the pause.
    EXPECT_NE(timeline->currentAnimation(), c.idle);

    wait(0.2);
    // The tool is already back at its rest place, so this tap hits it. An unchanged click count
    // therefore means that the scene is busy, not that the touch missed.
    tap(at(c.tool));
    EXPECT_EQ(effectCount(kClick), clicks + 1) << "busy while it settles";
    wait(0.1);
    // 0.2 s and 0.1 s make up the 0.3 s pause, after which the loop is both current and playing.
    EXPECT_EQ(timeline->currentAnimation(), c.idle);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(position(c.tool), rest);
}

// Each row pairs a tool with the helper that makes exactly that tool live. The wire is the one row
// without a fixed rest place, so its empty position is not read.
INSTANTIATE_TEST_SUITE_P(Tools, ReleasedTool,
                         ::testing::Values(Release{"cutter",
                                                   &CleaningFixture::untilCutterLive,
                                                   true,
                                                   {55.62f, 312.27f},
                                                   "Cleaning",
                                                   "CutterAni"},
                                           Release{"ChairRepairBg/item1",
                                                   &CleaningFixture::untilGlueLive,
                                                   true,
                                                   {826.61f, 271.64f},
                                                   "ChairRepairBg",
                                                   "itemAni1"},
                                           Release{"ChairRepairBg/item2",
                                                   &CleaningFixture::untilHammerLive,
                                                   true,
                                                   {788.45f, 160.12f},
                                                   "ChairRepairBg",
                                                   "itemAni2"},
                                           Release{"SpeakerRepairingBg/item1",
                                                   &CleaningFixture::untilWireOneLive,
                                                   false,
                                                   {},
                                                   "SpeakerRepairingBg",
                                                   "handAni1"},
                                           Release{"PoolRepairingBg/Tool0",
                                                   &CleaningFixture::untilDrillLive,
                                                   true,
                                                   {776.96f, 145.70f},
                                                   "PoolRepairingBg",
                                                   "ToolAni0"},
                                           Release{"PoolRepairingBg/Tool1",
                                                   &CleaningFixture::untilTrowelLive,
                                                   true,
                                                   {831.5f, 122.59f},
                                                   "PoolRepairingBg",
                                                   "ToolAni1"},
                                           Release{"PoolRepairingBg/tail1",
                                                   &CleaningFixture::untilTileOneLive,
                                                   true,
                                                   {827.79f, 107.52f},
                                                   "PoolRepairingBg",
                                                   "TileAni1"}));

// Tapped tools and repair items answer once: tapped again while their work runs they play no
// click (what only an accepted tap plays) and start nothing over.
struct Tapped {
    const char* name;
    void (CleaningFixture::*until)();
    const char* item;
};

void PrintTo(const Tapped& c, std::ostream* out) {
    *out << c.name;
}

class TappedItem : public CleaningFixture, public ::testing::WithParamInterface<Tapped> {};

TEST_P(TappedItem, AnswersTheFirstTapOnly) {
    const Tapped& c = GetParam();
    (this->*c.until)();
    expectOnlyFirstTapTaken(c.item, kClick);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, TappedItem,
    ::testing::Values(
        Tapped{"Chair", &CleaningFixture::untilChairLive, "repairitem0"},
        Tapped{"ChairBrush", &CleaningFixture::untilChairBrushLive, "ChairRepairBg/item0"},
        Tapped{"Speaker", &CleaningFixture::untilSpeakerLive, "repairitem1"},
        Tapped{"Screwdriver", &CleaningFixture::untilScrewdriverLive, "SpeakerRepairingBg/item3"},
        Tapped{"Pool", &CleaningFixture::untilPoolLive, "repairitem2"},
        Tapped{"Pipe", &CleaningFixture::untilPipeLive, "repairitem3"}),
    [](const ::testing::TestParamInfo<Tapped>& c) { return std::string(c.param.name); });

TEST_F(CleaningRules, HomeWhileAStepIsPendingCancelsIt) {
    untilCutterLive();
    drag(at("cutter"), at("fixgrass1"));
    sol::Node* activity = layer();
    // Without pending actions at this point, the zero after the tap would prove nothing about
    // cancelling.
    ASSERT_GT(activity->numberOfRunningActions(), 0U) << "the grass steps are pending";

    // Has to come before the tap, since what the tap leads to can report asset problems that this
    // test does not judge.
    assetProblemsNotMineFromHere();
    tap({40, 560});
    EXPECT_EQ(activity->numberOfRunningActions(), 0U);
    // The fallback is 0, so reading 1 means that a value was really stored.
    EXPECT_EQ(sol::Store::shared().getInt("HandPointerPosition", 0), 1);
}

TEST_F(CleaningRules, ARepairItemDoesNothingBeforeItsTurn) {
    untilItemsLive();
    const int clicks = effectCount(kClick);
    // Item 0 is tapped as well: even the first repair has to wait until the bin and the grass are
    // done.
    for (int i = 0; i < 4; ++i)
        tap(at("repairitem" + std::to_string(i)));
    EXPECT_EQ(effectCount(kClick), clicks);
    // Waits longer than the 1.6 s that the chair board gets after a valid tap, so a board that was
    // wrongly on its way would be seen.
    wait(2.1);
    EXPECT_FALSE(node("ChairRepairBg/panel")->opacity() > 0) << "the chair board stays away";
}

} // namespace
} // namespace lagovine::test
