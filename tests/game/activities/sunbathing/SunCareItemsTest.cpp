// The first half (SunCareItems.cpp): the six sun-care items handed to their children, picked
// only when live, let go short of their child, and the steps after each, to the dumbbell.
#include "tests/game/activities/sunbathing/SunBathingFixture.h"

#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"

#include <ostream>
#include <string>

namespace lagovine::test {
namespace {

constexpr const char* kPick = "sounds/itempicksound/";

// What an accepted item changes at once.
struct Reaction {
    int item;
    const char* shown;         // a node that appears, or null
    const char* trayAnimation; // what the tray's timeline plays, or null
    bool drinks;               // the boy opens his mouth and the drink sound replaces the pick
};

void PrintTo(const Reaction& r, std::ostream* out) {
    *out << "item" << r.item;
}

class HandedItem : public SunBathingFixture, public ::testing::WithParamInterface<Reaction> {};

// The live item follows the finger over every other child and is refused there (it jumps home
// when let go); over its own child it is taken: hidden, back at its place, its reaction shown.
TEST_P(HandedItem, OnlyItsOwnChildTakesIt) {
    const Reaction& c = GetParam();
    untilItemLive(c.item);
    const std::string it = item(c.item);
    const sol::Vec2 home = position(it);
    const int picks = clipCount(kPick, 5);
    for (int t = 1; t < 3; ++t) {
        const std::string wrong = target(c.item + t);
        SCOPED_TRACE(it + " onto " + wrong);
        down(at(it));
        const sol::Vec2 place = at(wrong);
        move(place);
        EXPECT_EQ(position(it), place) << "it stays with the finger";
        EXPECT_TRUE(node(it)->isVisible());
        up(place);
        EXPECT_EQ(position(it), home);
        wait(0.6);
    }
    EXPECT_EQ(clipCount(kPick, 5), picks);

    if (c.shown) {
        EXPECT_FALSE(node(c.shown)->isVisible());
    }
    const int drinks = effectCount("sounds/drink.mp3");
    handOver(c.item);
    EXPECT_FALSE(node(it)->isVisible());
    EXPECT_EQ(position(it), home);
    if (c.shown) {
        EXPECT_TRUE(node(c.shown)->isVisible());
    }
    if (c.trayAnimation) {
        EXPECT_EQ(playing("itemBg"), c.trayAnimation);
    }
    EXPECT_EQ(clipCount(kPick, 5), picks + (c.drinks ? 0 : 1));
    EXPECT_EQ(effectCount("sounds/drink.mp3"), drinks + (c.drinks ? 1 : 0));
    EXPECT_EQ(playing("Boy", 1), c.drinks ? "OpenMouth" : "Exp0");
}

INSTANTIATE_TEST_SUITE_P(Items, HandedItem,
                         ::testing::Values(Reaction{0, "cap1_1", nullptr, false},
                                           Reaction{1, nullptr, "umberrApply", false},
                                           Reaction{2, nullptr, "CreamApply", false},
                                           Reaction{3, nullptr, "DrinkJuice", true},
                                           Reaction{4, "cap", nullptr, false},
                                           Reaction{5, nullptr, "TowalWorking", false}));

// Only the live item is picked: not before the entering sequence ends, not the ones handed
// out already (back in the tray for good), not the ones still to come, and not the dumbbell.
TEST_F(SunBathingRules, OnlyTheLiveItemIsPicked) {
    const auto expectRefused = [this](int i) {
        SCOPED_TRACE(item(i));
        const sol::Vec2 home = position(item(i));
        const int clicks = effectCount(kClick);
        down(at(item(i)));
        move({480, 500});
        EXPECT_EQ(position(item(i)), home);
        up({480, 500});
        EXPECT_EQ(effectCount(kClick), clicks);
    };
    waitFrom(entered, 6 - 2 * kFrame);
    expectRefused(0); // its down comes just before the last step
    EXPECT_EQ(playing("Handpointer"), "itemindi0");
    for (int i = 1; i < kItems; ++i)
        expectRefused(i);

    for (int i = 0; i < 3; ++i) {
        handOver(i);
        wait(kItemSteps[i] + 0.1);
    }
    for (int i : {0, 1, 2, 4, 5})
        expectRefused(i);
    touchDumbbell();
    EXPECT_EQ(playing("sunbathing"), "popUpOut3");
    EXPECT_EQ(playing("Handpointer"), "itemindi3");
}

// Let go short of its child: home at once, the indicator off, no touch claimed for 0.5 s,
// then the same item pointed at and live again. A cancelled touch is a release.
struct Letting {
    const char* name;
    bool cancelled;
};

void PrintTo(const Letting& l, std::ostream* out) {
    *out << l.name;
}

class LetGo : public SunBathingFixture, public ::testing::WithParamInterface<Letting> {};

TEST_P(LetGo, TheItemIsHomeAtOnceAndPointedAtAgainAfterHalfASecond) {
    untilItemLive(2);
    const std::string it = item(2);
    const sol::Vec2 home = position(it);
    down(at(it));
    EXPECT_EQ(playing("Handpointer"), "Empty2");
    move({600, 400});
    if (GetParam().cancelled) {
        director_->queueTouchCancel(0);
        frames(1);
    } else {
        up({600, 400});
    }
    EXPECT_EQ(position(it), home);
    EXPECT_EQ(playing("Handpointer"), "Empty2");

    const uint64_t released = frame();
    const int clicks = effectCount(kClick);
    waitFrom(released, 0.5 - 2 * kFrame);
    down(at(it));
    EXPECT_EQ(effectCount(kClick), clicks) << "busy while it settles";
    EXPECT_EQ(playing("Handpointer"), "Empty2");
    up(at(it));
    EXPECT_EQ(playing("Handpointer"), "itemindi2");
    EXPECT_TRUE(timeline("Handpointer")->isPlaying());
    down(at(it));
    EXPECT_EQ(effectCount(kClick), clicks + 1);
    move({600, 400});
    EXPECT_EQ(position(it), (sol::Vec2{600, 400}));
    up({600, 400});
}

INSTANTIATE_TEST_SUITE_P(Ways, LetGo,
                         ::testing::Values(Letting{"released", false}, Letting{"cancelled", true}));

// The steps after an item, at their edges: it is back in the tray after the first delay (the
// umbrella had its burst already), and the next item is live exactly when the fourth ends.
class ItemSteps : public SunBathingFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ItemSteps, TheNextItemIsLiveWhenTheLastStepEnds) {
    const int i = GetParam();
    const double firstDelay = (i == 2 || i == 3) ? 3 : 2;
    untilItemLive(i);
    const int cheers = clipCount(kCheer, 6);
    const uint64_t taken = dropOn(i);
    up(at(target(i)));
    waitFrom(taken, firstDelay - kFrame);
    EXPECT_FALSE(node(item(i))->isVisible());
    EXPECT_EQ(clipCount(kCheer, 6), cheers);
    frames(1);
    EXPECT_TRUE(node(item(i))->isVisible());
    EXPECT_EQ(clipCount(kCheer, 6), cheers + 1);
    if (i == 3) {
        EXPECT_EQ(playing("Boy", 1), "Exp0");
    }

    const std::string n = std::to_string(i + 1);
    waitFrom(taken, firstDelay + 1);
    EXPECT_EQ(playing("sunbathing"), "popUpcome" + n);
    waitFrom(taken, firstDelay + 3);
    EXPECT_EQ(playing("sunbathing"), "popUpOut" + n);
    waitFrom(taken, kItemSteps[i] - 2 * kFrame);
    EXPECT_EQ(playing("Handpointer"), "Empty" + std::to_string(i));
    const int clicks = effectCount(kClick);
    down(at(item(i + 1)));
    EXPECT_EQ(effectCount(kClick), clicks) << "not live yet";
    up(at(item(i + 1)));
    EXPECT_EQ(playing("Handpointer"), "itemindi" + n);
    tap(at(item(i + 1)));
    EXPECT_EQ(effectCount(kClick), clicks + 1);
    // The item handed out stays in the tray for good.
    tap(at(item(i)));
    EXPECT_EQ(effectCount(kClick), clicks + 1);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemSteps, ::testing::Range(0, 5));

// The towel's five steps: the tray goes and the used towel stays on the deck, the first
// visitor walks in, the dumbbell comes and is live exactly after 9 s.
TEST_F(SunBathingRules, TheTowelClearsTheTrayAndBringsTheDumbbell) {
    untilItemLive(5);
    EXPECT_FALSE(node("BackBg/applyitem0")->isVisible());
    const uint64_t taken = dropOn(5);
    up(at(target(5)));
    waitFrom(taken, 5);
    EXPECT_EQ(playing("itemBg"), "Removegird");
    EXPECT_EQ(node("itemBg/applyitem0")->scaleX(), 0);
    EXPECT_TRUE(node("BackBg/applyitem0")->isVisible());
    waitFrom(taken, 7);
    EXPECT_EQ(playing("BackBg", 1), "GirlCome1");
    EXPECT_EQ(playing("BackBg", 0), "BackAni") << "the background loop goes on";
    waitFrom(taken, 8);
    EXPECT_EQ(playing("sunbathing"), "DumberButton");
    waitFrom(taken, 9 - 2 * kFrame);
    down(at("dumerButton"));
    EXPECT_NE(playing("ExGirl1", 1), "Exercise") << "not live yet";
    EXPECT_EQ(effectCount("sounds/gymnow.mp3"), 0);
    up(at("dumerButton"));
    EXPECT_EQ(effectCount("sounds/gymnow.mp3"), 1);
    EXPECT_EQ(playing("sunbathing"), "DumberButtonAni");
    touchDumbbell();
    EXPECT_EQ(playing("sunbathing"), "DumberEmpty");
    EXPECT_EQ(playing("ExGirl1", 1), "Exercise");
}

} // namespace
} // namespace lagovine::test
