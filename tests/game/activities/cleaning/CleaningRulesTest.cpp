// The rules that decide the cleaning activity's play, driven through touches only.
#include "tests/game/activities/cleaning/CleaningFixture.h"

#include "engine/scene/Node.h"
#include "engine/storage/Store.h"
#include "engine/timeline/Timeline.h"
#include "game/app/settings.h"

#include <ostream>
#include <string>
#include <vector>

namespace lagovine::test {
namespace {

constexpr const char* kClick = "sounds/selection.mp3";

class CleaningRules : public CleaningFixture {
protected:
    // The item goes onto every other place and is refused (it stays with the finger and
    // jumps home when released), then onto its own place and is taken.
    void expectOnlyOwnPlaceTakes(const std::string& item, const std::vector<std::string>& others,
                                 const std::string& own, const std::string& dropSound) {
        const sol::Vec2 home = position(item);
        const int drops = effectCount(dropSound);
        for (const std::string& other : others) {
            SCOPED_TRACE(item + " onto " + other);
            down(at(item));
            const sol::Vec2 place = at(other);
            move(place);
            EXPECT_EQ(position(item), place) << "the item stays with the finger";
            EXPECT_EQ(effectCount(dropSound), drops) << "refused";
            up(place);
            EXPECT_EQ(position(item), home);
            wait(0.4);
        }
        drag(at(item), at(own));
        EXPECT_EQ(effectCount(dropSound), drops + 1) << item << " onto " << own;
    }
};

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

// A dragged tool let go away from its target: it is back at its rest place at once, the next
// touch finds the scene busy, and 0.3 s later the tool's idle loop runs again.
struct Release {
    const char* tool;
    void (CleaningFixture::*until)();
    bool fixedRest; // else it goes back to where it was picked up
    sol::Vec2 rest;
    const char* board; // owner of the timeline the idle loop plays on
    const char* idle;
};

void PrintTo(const Release& r, std::ostream* out) {
    *out << r.tool;
}

class ReleasedTool : public CleaningFixture, public ::testing::WithParamInterface<Release> {};

TEST_P(ReleasedTool, JumpsToItsRestPlaceAndIdlesAgainAfter03s) {
    const Release& c = GetParam();
    (this->*c.until)();
    const sol::Timeline* timeline = node(c.board)->timelines().front().get();
    const sol::Vec2 rest = c.fixedRest ? c.rest : position(c.tool);
    const int clicks = effectCount(kClick);
    down(at(c.tool));
    ASSERT_EQ(effectCount(kClick), clicks + 1) << "picked up";
    const sol::Vec2 away{480, 600};
    move(away);
    EXPECT_EQ(position(c.tool), away);
    up(away);
    EXPECT_EQ(position(c.tool), rest);
    EXPECT_NE(timeline->currentAnimation(), c.idle);

    wait(0.2);
    tap(at(c.tool));
    EXPECT_EQ(effectCount(kClick), clicks + 1) << "busy while it settles";
    wait(0.1);
    EXPECT_EQ(timeline->currentAnimation(), c.idle);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(position(c.tool), rest);
}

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

TEST_F(CleaningRules, AWireFitsOnlyItsOwnSocket) {
    untilWiresLive();
    expectOnlyOwnPlaceTakes("SpeakerRepairingBg/item0",
                            {"SpeakerRepairingBg/colled1", "SpeakerRepairingBg/colled2"},
                            "SpeakerRepairingBg/colled0", "sounds/put-in-dustbin.mp3");
}

TEST_F(CleaningRules, ANewTileFitsOnlyItsOwnPatch) {
    untilTilesLive();
    expectOnlyOwnPlaceTakes("PoolRepairingBg/tail0",
                            {"PoolRepairingBg/cementtail2", "PoolRepairingBg/cementtail3"},
                            "PoolRepairingBg/cementtail1", "sounds/put-tiles-on-place.mp3");
}

TEST_F(CleaningRules, BrokenTilesGoUnderTheFingerNotUnderTheDrill) {
    untilDrillLive();
    sol::Node* drill = node("PoolRepairingBg/Tool0");
    sol::Node* tile = node("PoolRepairingBg/blacktail6");
    const sol::Vec2 centre = at("PoolRepairingBg/blacktail6");
    down(at("PoolRepairingBg/Tool0"));
    // Below the tile: the drill's picture covers it, the finger does not.
    move({centre.x, centre.y - 45});
    ASSERT_TRUE(drill->boundingBox().intersectsRect(tile->boundingBox()));
    EXPECT_TRUE(tile->isVisible());
    move(centre);
    EXPECT_FALSE(tile->isVisible());

    // Let go early: the drill goes home, the cleared tile stays cleared.
    up(centre);
    EXPECT_EQ(drill->position(), (sol::Vec2{776.96f, 145.70f}));
    EXPECT_FALSE(tile->isVisible());
    EXPECT_TRUE(node("PoolRepairingBg/blacktail0")->isVisible());
}

TEST_F(CleaningRules, RubbingSetsAPatchIn121MovesWithTheBrushOnEvery40th) {
    untilTrowelLive();
    sol::Node* patch = node("PoolRepairingBg/cementtail1");
    ASSERT_EQ(patch->opacity(), 0);
    const sol::Vec2 c = at("PoolRepairingBg/cementtail1");
    const char* brush = "sounds/floor-brush.mp3";
    const int brushes = effectCount(brush);
    down(at("PoolRepairingBg/Tool1"));
    for (int i = 0; i < 120; ++i)
        move({c.x + (i % 2 ? 8.0f : -8.0f), c.y});
    EXPECT_EQ(patch->opacity(), 240);
    EXPECT_EQ(effectCount(brush), brushes + 3);
    const int stops = stopCount();

    move(c); // the 121st
    EXPECT_EQ(patch->opacity(), 255);
    EXPECT_EQ(stopCount(), stops + 1);
    move(c); // over the finished patch: every sound stops again and the count starts over
    EXPECT_EQ(stopCount(), stops + 2);

    const sol::Vec2 next = at("PoolRepairingBg/cementtail2");
    for (int i = 0; i < 39; ++i)
        move({next.x + (i % 2 ? 8.0f : -8.0f), next.y});
    EXPECT_EQ(effectCount(brush), brushes + 3);
    move(next);
    EXPECT_EQ(effectCount(brush), brushes + 4);
    EXPECT_EQ(node("PoolRepairingBg/cementtail2")->opacity(), 80);
    up(next);
}

TEST_F(CleaningRules, HomeWhileAStepIsPendingCancelsIt) {
    untilCutterLive();
    drag(at("cutter"), at("fixgrass1"));
    sol::Node* activity = layer();
    ASSERT_GT(activity->numberOfRunningActions(), 0U) << "the grass steps are pending";

    assetProblemsNotMineFromHere();
    tap({40, 560});
    EXPECT_EQ(activity->numberOfRunningActions(), 0U);
    EXPECT_EQ(sol::Store::shared().getInt("HandPointerPosition", 0), 1);
}

TEST_F(CleaningRules, ARepairItemDoesNothingBeforeItsTurn) {
    untilItemsLive();
    const int clicks = effectCount(kClick);
    for (int i = 0; i < 4; ++i)
        tap(at("repairitem" + std::to_string(i)));
    EXPECT_EQ(effectCount(kClick), clicks);
    wait(2.1);
    EXPECT_FALSE(node("ChairRepairBg/panel")->opacity() > 0) << "the chair board stays away";
}

} // namespace
} // namespace lagovine::test
