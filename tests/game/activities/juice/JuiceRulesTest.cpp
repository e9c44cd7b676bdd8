// The rules every item of the juice stand follows, driven through touches only: not live yet,
// a tap answered once, let go away from its target or onto a wrong one, the sounds a chain
// starts and stops, the touch lock, home while a step is pending. Each stage's own rules are
// in the files of their stages (JuiceStageTest, CuttingStageTest, IceCreamStageTest).
#include "tests/game/activities/juice/JuiceFixture.h"

#include "engine/scene/Node.h"
#include "engine/storage/Store.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"
#include "game/menus/GamePlaySceneSelection.h"

#include <ostream>
#include <string>
#include <vector>

namespace lagovine::test {
namespace {

constexpr sol::Vec2 kHome{40, 30};

// Cases of a table named by their `name`.
template <class Case> std::string byName(const ::testing::TestParamInfo<Case>& c) {
    // Becomes the last part of the test's name, as OrangeLive does for NotLiveItem, so the names
    // in one table must be unique and hold only letters, digits or underscores.
    return c.param.name;
}

// --- items that are not live ------------------------------------------------------------------

struct NotLive {
    const char* name;
    Until until;
    const char* board;
    std::vector<const char*> items; // on the board, on screen, and not live at that moment
};

void PrintTo(const NotLive& c, std::ostream* out) {
    *out << c.name;
}

class NotLiveItem : public JuiceFixture, public ::testing::WithParamInterface<NotLive> {};

// Each item gets a tap and then a drag, all within one run of the activity. The click count and
// the board's animation are compared once at the end, so they cover the whole list, while the
// position is checked item by item.
TEST_P(NotLiveItem, IgnoresTapsAndDrags) {
    const NotLive& c = GetParam();
    (this->*c.until)();
    const std::string before = playing(c.board);
    const int clicks = effectCount(kClick);
    for (const char* item : c.items) {
        SCOPED_TRACE(item);
        const std::string path = std::string(c.board) + "/" + item;
        const sol::Vec2 rest = position(path);
        tap(at(path));
        drag(at(path), kAway);
        EXPECT_EQ(position(path), rest) << "it did not follow the finger";
    }
    EXPECT_EQ(effectCount(kClick), clicks);
    EXPECT_EQ(playing(c.board), before);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, NotLiveItem,
    ::testing::Values(
        NotLive{"OrangeLive",
                &JuiceFixture::untilFruit0Live,
                "Working1Bg",
                {"fruit1", "fruit2", "fruit3", "fruit4", "machinedown"}},
        NotLive{"GarnishesLive", &JuiceFixture::untilGarnishesLive, "Working1Bg", {"glass"}},
        NotLive{"KnifeLive", &JuiceFixture::untilKnifeLive, "Working2Bg", {"item4"}},
        NotLive{"CreamLive", &JuiceFixture::untilCreamLive, "Working2Bg", {"item2", "item4"}},
        NotLive{"BerriesLive",
                &JuiceFixture::untilBerriesLive,
                "Working3Bg",
                {"item1", "item2", "item3", "item4"}}),
    byName<NotLive>);

// --- tapped items answer once ----------------------------------------------------------------

struct Tapped {
    const char* name;
    Until until;
    const char* item;
};

void PrintTo(const Tapped& c, std::ostream* out) {
    *out << c.name;
}

class TappedItem : public JuiceFixture, public ::testing::WithParamInterface<Tapped> {};

// The click is what only an accepted tap plays: tapped again while its work runs, the item
// plays none, and its work is not started over.
TEST_P(TappedItem, AnswersTheFirstTapOnly) {
    const Tapped& c = GetParam();
    (this->*c.until)();
    expectOnlyFirstTapTaken(c.item, kClick);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, TappedItem,
    ::testing::Values(Tapped{"Sugar", &JuiceFixture::untilSugarLive, "Working1Bg/fruit2"},
                      Tapped{"Knife", &JuiceFixture::untilKnifeLive, "Working2Bg/item0"},
                      Tapped{"Mixing", &JuiceFixture::untilMixingLive, "Working2Bg/item3"},
                      Tapped{"FirstFeeding", &JuiceFixture::untilFeedingLive, "Working2Bg/item4"},
                      Tapped{"SecondFeeding", &JuiceFixture::untilLastFeedingLive,
                             "Working2Bg/item5"},
                      Tapped{"Shaker", &JuiceFixture::untilShakerLive, "Working3Bg/item2"},
                      Tapped{"IceMachine", &JuiceFixture::untilMachineLive, "Working3Bg/item3"}),
    byName<Tapped>);

// --- let go away from the target --------------------------------------------------------------

struct Release {
    const char* item;
    Until until;
    const char* board; // owner of the timeline the hint loop plays on
    sol::Vec2 home;
    bool hides; // hidden until its hint loop shows it again
    // Decides what a tap within the first 0.3 s does: with true it is refused, with false it picks
    // the item up again and clicks.
    bool busy;  // the scene claims nothing while the item settles
    const char* hint;
};

void PrintTo(const Release& r, std::ostream* out) {
    *out << r.item;
}

class ReleasedItem : public JuiceFixture, public ::testing::WithParamInterface<Release> {};

// Follows one item through pick-up, release, the settling time and a second pick. The flags hides
// and busy switch the expectations in the middle; the rest holds for every row.
TEST_P(ReleasedItem, GoesHomeStaysLiveAndItsHintLoopsAfter03s) {
    const Release& c = GetParam();
    (this->*c.until)();
    const int clicks = effectCount(kClick);
    down(at(c.item));
    ASSERT_EQ(effectCount(kClick), clicks + 1) << "picked up";
    move(kAway);
    EXPECT_EQ(position(c.item), kAway);
    up(kAway);
    EXPECT_EQ(position(c.item), c.home);
    EXPECT_EQ(node(c.item)->isVisible(), !c.hides);
    EXPECT_NE(playing(c.board), c.hint);

    wait(0.1);
    tap(c.home);
    // A busy scene refuses this tap, so the count stays at clicks + 1 from the first pick. A free
    // scene takes it as a second pick and release, giving clicks + 2.
    EXPECT_EQ(effectCount(kClick), clicks + (c.busy ? 1 : 2)) << "busy while it settles";
    // 0.35 s is enough in both cases. If the tap was refused, about 0.45 s have passed since the
    // release; if it was taken, its own release began a new 0.3 s, and that has run out too.
    wait(0.35);
    EXPECT_EQ(playing(c.board), c.hint);
    // The name is that of the last animation played and says nothing about whether it is still
    // going, so the timeline must be running as well.
    EXPECT_TRUE(timelineOf(c.board)->isPlaying());
    EXPECT_TRUE(node(c.item)->isVisible()) << "the hint shows it again";
    EXPECT_EQ(position(c.item), c.home);

    // Still live: a new pick takes it.
    down(at(c.item));
    move(kAway);
    EXPECT_EQ(position(c.item), kAway);
    EXPECT_TRUE(node(c.item)->isVisible());
    up(kAway);
}

// Only the cream and the sugar of stage 2 leave the scene free while they settle; the rows of
// stages 1 and 3 keep it busy. The two flags are not tied together: fruit3 stays visible and yet
// keeps the scene busy.
INSTANTIATE_TEST_SUITE_P(Items, ReleasedItem,
                         ::testing::Values(Release{"Working1Bg/fruit0",
                                                   &JuiceFixture::untilFruit0Live,
                                                   "Working1Bg",
                                                   {575, 90},
                                                   true,
                                                   true,
                                                   "itemAni0"},
                                           Release{"Working1Bg/fruit3",
                                                   &JuiceFixture::untilWaterLive,
                                                   "Working1Bg",
                                                   {735, 215},
                                                   false,
                                                   true,
                                                   "itemAni3"},
                                           Release{"Working2Bg/item1",
                                                   &JuiceFixture::untilCreamLive,
                                                   "Working2Bg",
                                                   {584.08f, 183.56f},
                                                   false,
                                                   false,
                                                   "itemAni1"},
                                           Release{"Working2Bg/item2",
                                                   &JuiceFixture::untilBowlSugarLive,
                                                   "Working2Bg",
                                                   {819.4f, 188.43f},
                                                   false,
                                                   false,
                                                   "itemAni2"},
                                           Release{"Working3Bg/item0",
                                                   &JuiceFixture::untilBerriesLive,
                                                   "Working3Bg",
                                                   {585, 88},
                                                   true,
                                                   true,
                                                   "itemAni0"},
                                           Release{"Working3Bg/item1",
                                                   &JuiceFixture::untilMilkJugLive,
                                                   "Working3Bg",
                                                   {705, 95},
                                                   true,
                                                   true,
                                                   "itemAni1"}));

TEST_F(JuiceRules, ACancelledTouchIsALetGo) {
    untilFruit0Live();
    down(at("Working1Bg/fruit0"));
    move(kAway);
    // The cancel is only queued, for touch 0, and takes effect in the frame that is run next.
    director_->queueTouchCancel(0);
    frames(1);
    EXPECT_EQ(position("Working1Bg/fruit0"), (sol::Vec2{575, 90}));
    EXPECT_FALSE(node("Working1Bg/fruit0")->isVisible());
    wait(0.4);
    EXPECT_EQ(playing("Working1Bg"), "itemAni0");
}

// --- a wrong target ---------------------------------------------------------------------------

struct WrongTarget {
    const char* name;
    Until until;
    const char* board;
    const char* item;
    std::vector<sol::Vec2> places; // on other things of the counter, away from the target
    const char* drop;              // the animation its own target plays
};

void PrintTo(const WrongTarget& c, std::ostream* out) {
    *out << c.name;
}

class WrongPlace : public JuiceFixture, public ::testing::WithParamInterface<WrongTarget> {};

TEST_P(WrongPlace, DropsNothingAndTheItemGoesHome) {
    const WrongTarget& c = GetParam();
    (this->*c.until)();
    const std::string item = std::string(c.board) + "/" + c.item;
    // Taken from the scene before the first pick, so the table needs no rest position. Later
    // rounds start from the same place, because the item has to return to it each time.
    const sol::Vec2 home = position(item);
    for (const sol::Vec2 place : c.places) {
        SCOPED_TRACE(::testing::Message() << place.x << " " << place.y);
        down(at(item));
        move(place);
        EXPECT_EQ(position(item), place) << "it stays with the finger";
        EXPECT_NE(playing(c.board), c.drop);
        up(place);
        EXPECT_EQ(position(item), home);
        // Lets the 0.3 s after the release pass; otherwise the next round's pick would be refused
        // for an item that keeps the scene busy.
        wait(0.4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, WrongPlace,
    ::testing::Values(
        // the maker's base, the milk, the sugar jar: only the jug's mouth takes a fruit
        WrongTarget{"Orange",
                    &JuiceFixture::untilFruit0Live,
                    "Working1Bg",
                    "fruit0",
                    {{420, 120}, {860, 212}, {790, 92}},
                    "Drop0"},
        // the sugar bag's place and high over the counter: only the bowl takes the cream
        WrongTarget{"Cream",
                    &JuiceFixture::untilCreamLive,
                    "Working2Bg",
                    "item1",
                    {{819, 188}, {300, 420}},
                    "CreamDropping"},
        // the cone, the fridge and the machine's foot: only the funnel takes the strawberries
        WrongTarget{"Strawberries",
                    &JuiceFixture::untilBerriesLive,
                    "Working3Bg",
                    "item0",
                    {{700, 242}, {870, 300}, {450, 90}},
                    "itemDrop0"}),
    byName<WrongTarget>);

// --- sounds a step starts and a later step stops --------------------------------------------

struct Loop {
    const char* name;
    Until until;
    const char* item;
    const char* target; // nullptr for a tap
    const char* sound;
    bool looped;
    double stopsAfter; // seconds from the touch to the chain's "stop all sound effects"
};

void PrintTo(const Loop& c, std::ostream* out) {
    *out << c.name;
}

class ChainSound : public JuiceFixture, public ::testing::WithParamInterface<Loop> {};

TEST_P(ChainSound, StartsHalfASecondInAndTheChainStopsIt) {
    const Loop& c = GetParam();
    (this->*c.until)();
    // Remembers where the recording stands, so that only sounds played after the touch are
    // searched. Earlier steps have played some of the same files, the click among them.
    const size_t before = audio_->events().size();
    if (c.target) { // straight onto the target, so the drop is the touch's first move
        down(at(c.item));
        move(at(c.target));
        up(at(c.target));
    } else {
        tap(at(c.item));
    }
    wait(0.6);
    bool started = false;
    const auto& events = audio_->events();
    // File and loop flag must both match. The tap on the knife plays the same file once without
    // looping, so the file name alone would match even if the chopping had not started.
    for (size_t i = before; i < events.size(); ++i)
        started |= events[i].kind == sol::RecordingAudio::Event::Kind::Effect &&
                   events[i].file == c.sound && events[i].loop == c.looped;
    EXPECT_TRUE(started);
    const int stops = stopCount();
    // Ends 0.15 s before the expected stop, and the next wait crosses it. For the sugar, 2.5 - 0.6
    // - 0.15 = 1.75 s: no stop by about 2.35 s after the touch, exactly one by about 2.65 s.
    wait(c.stopsAfter - 0.6 - 0.15);
    EXPECT_EQ(stopCount(), stops) << "still playing";
    wait(0.3);
    EXPECT_EQ(stopCount(), stops + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ChainSound,
    ::testing::Values(Loop{"Water", &JuiceFixture::untilWaterLive, "Working1Bg/fruit3",
                           "Working1Bg/dummy", "sounds/pouring-liquid.mp3", false, 3.5},
                      Loop{"Knife", &JuiceFixture::untilKnifeLive, "Working2Bg/item0", nullptr,
                           "sounds/selection.mp3", true, 3},
                      Loop{"Cream", &JuiceFixture::untilCreamLive, "Working2Bg/item1",
                           "Working2Bg/item4", "sounds/oil-drop.mp3", true, 3},
                      Loop{"Sugar", &JuiceFixture::untilBowlSugarLive, "Working2Bg/item2",
                           "Working2Bg/item4", "sounds/oil-drop.mp3", true, 2.5}),
    byName<Loop>);

// --- the touch lock ------------------------------------------------------------------------------

TEST_F(JuiceRules, NothingAnswersWhileTheTouchLockIsOff) {
    untilFruit0Live();
    store().setBool("touchState", false);
    const int clicks = effectCount(kClick);
    drag(at("Working1Bg/fruit0"), at("Working1Bg/dummy"));
    tap(kHome);
    EXPECT_EQ(effectCount(kClick), clicks);
    EXPECT_TRUE(node("Working1Bg/fruit0")->isVisible());
    EXPECT_EQ(playing("Working1Bg"), "itemAni0");
    EXPECT_NE(layerOf<GamePlaySceneJuiceMaking>(director_->runningScene()), nullptr);
}

// --- home while a step is pending -------------------------------------------------------------

struct Pending {
    const char* name;
    Until until;
    const char* item;
    const char* target; // nullptr for a tap
    double after;       // seconds between the touch and home
    // Played by the chain's next step, due while the scene fades out, so never heard. The
    // knife's chopping loops: home's own click is the same file, once.
    const char* sound;
    bool looped;
};

void PrintTo(const Pending& c, std::ostream* out) {
    *out << c.name;
}

class HomeWhilePending : public JuiceFixture, public ::testing::WithParamInterface<Pending> {};

TEST_P(HomeWhilePending, StopsTheStepsAndTheLoopingSounds) {
    const Pending& c = GetParam();
    (this->*c.until)();
    if (c.target)
        drag(at(c.item), at(c.target));
    else
        tap(at(c.item));
    wait(c.after);
    sol::Node* activity = layer();
    ASSERT_GT(activity->numberOfRunningActions(), 0U) << "steps are pending";
    const int stops = stopCount();
    const auto plays = [&] {
        int n = 0;
        for (const auto& e : audio_->events())
            n += e.kind == sol::RecordingAudio::Event::Kind::Effect && e.file == c.sound &&
                 e.loop == c.looped;
        return n;
    };
    const int sounds = plays();

    assetProblemsNotMineFromHere();
    tap(kHome);
    EXPECT_EQ(activity->numberOfRunningActions(), 0U);
    EXPECT_EQ(stopCount(), stops + 1) << "every effect, looping ones too";
    EXPECT_EQ(store().getInt("HandPointerPosition", 0), 2);
    wait(6);
    EXPECT_EQ(plays(), sounds) << "a step of the chain ran after home";
    EXPECT_NE(layerOf<GamePlaySceneSelection>(director_->runningScene()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HomeWhilePending,
    ::testing::Values(Pending{"Water", &JuiceFixture::untilWaterLive, "Working1Bg/fruit3",
                              "Working1Bg/dummy", 0.2, "sounds/pouring-liquid.mp3", false},
                      Pending{"Maker", &JuiceFixture::untilMakerLive, "Working1Bg/machinedown",
                              nullptr, 6.6, "sounds/pouring-liquid.mp3", false},
                      Pending{"Knife", &JuiceFixture::untilKnifeLive, "Working2Bg/item0", nullptr,
                              0.2, "sounds/selection.mp3", true},
                      Pending{"Eating", &JuiceFixture::untilIceCreamReady, "Working3Bg/item4",
                              nullptr, 0.2, "sounds/eat1.mp3", false}),
    byName<Pending>);

} // namespace
} // namespace lagovine::test
