// The second half (Exercise.cpp): the three visitors' turns at the dumbbell, the last one
// ending in the popup.
#include "tests/game/activities/sunbathing/SunBathingFixture.h"

#include "engine/scene/Node.h"

#include <cstdint>
#include <ostream>

namespace lagovine::test {
namespace {

struct Turn {
    int turn;
    const char* visitor;
    const char* leaves;
    const char* next; // the next visitor's entrance, null after the last turn
};

void PrintTo(const Turn& t, std::ostream* out) {
    *out << t.visitor;
}

class DumbbellTurn : public SunBathingFixture, public ::testing::WithParamInterface<Turn> {};

// Each turn: 6 s of exercise during which the dumbbell is dead, the visitor leaves 2 s later,
// the next one comes 1.5 s after that, and 1 s later the dumbbell is live again; the third
// turn ends in the popup instead.
TEST_P(DumbbellTurn, RunsItsStepsAndTheDumbbellIsDeadMeanwhile) {
    const Turn& c = GetParam();
    untilDumbbellLive(c.turn);
    EXPECT_EQ(playing("sunbathing"), "DumberButtonAni");
    down(at("dumerButton"));
    const uint64_t touched = frame();
    up(at("dumerButton"));
    EXPECT_EQ(playing(c.visitor, 1), "Exercise");
    const int cheers = clipCount(kCheer, 6);
    waitFrom(touched, 3);
    touchDumbbell();
    EXPECT_EQ(playing("sunbathing"), "DumberEmpty");
    waitFrom(touched, 6 - kFrame);
    EXPECT_EQ(playing(c.visitor, 1), "Exercise");
    frames(1);
    EXPECT_EQ(playing(c.visitor, 1), "Empty");
    EXPECT_EQ(clipCount(kCheer, 6), cheers + 1);
    waitFrom(touched, 8);
    EXPECT_EQ(playing("BackBg", 1), c.leaves);
    waitFrom(touched, 9.5 - kFrame);
    // A turn started by the touch at 3 s would have ended at 9 s with a cheer of its own.
    EXPECT_EQ(clipCount(kCheer, 6), cheers + 1) << "the touch during the turn started one";
    EXPECT_FALSE(popupShown());
    frames(1);
    if (!c.next) {
        EXPECT_TRUE(popupShown());
        EXPECT_FALSE(node("next_btn")->isVisible());
        return;
    }
    EXPECT_EQ(playing("BackBg", 1), c.next);
    waitFrom(touched, kTurn - 2 * kFrame);
    down(at("dumerButton"));
    EXPECT_EQ(playing("sunbathing"), "DumberEmpty") << "not live yet";
    up(at("dumerButton"));
    EXPECT_EQ(playing("sunbathing"), "DumberButtonAni");
    EXPECT_FALSE(popupShown());
}

INSTANTIATE_TEST_SUITE_P(Turns, DumbbellTurn,
                         ::testing::Values(Turn{0, "ExGirl1", "GirlOut1", "GirlCome2"},
                                           Turn{1, "ExGirl2", "GirlOut2", "BoyCome"},
                                           Turn{2, "ExBoy", "Boyout", nullptr}));

} // namespace
} // namespace lagovine::test
