// Stage 2 (CuttingStage.cpp): the knife's three cuts, the cream and the sugar poured into the
// bowl.
#include "tests/game/activities/juice/JuiceFixture.h"

#include <ostream>
#include <string>

namespace lagovine::test {
namespace {

// --- taken again before the let-go's hint restarts ------------------------------------------

struct Regrab {
    const char* item;
    Until until;
    const char* hint; // its let-go's hint loop
    const char* pour; // what the bowl plays once the item reaches it
};

void PrintTo(const Regrab& c, std::ostream* out) {
    *out << c.item;
}

class RegrabbedAtOnce : public JuiceFixture, public ::testing::WithParamInterface<Regrab> {};

// The cream and the sugar leave the scene free while they settle, so a quick child takes
// them again at once; the settled let-go's hint must not restart on the item in hand nor
// cut its pour short.
TEST_P(RegrabbedAtOnce, KeepsTheItemInHandAndItsPour) {
    const Regrab& c = GetParam();
    (this->*c.until)();
    const std::string item = std::string("Working2Bg/") + c.item;
    down(at(item));
    move(kAway);
    up(kAway);
    const sol::Vec2 home = position(item);

    down(at(item));
    move(kAway);
    wait(0.4);
    EXPECT_EQ(position(item), kAway) << "still in hand";
    EXPECT_NE(playing("Working2Bg"), c.hint);
    up(kAway);
    EXPECT_EQ(position(item), home);
    wait(0.4);

    down(at(item));
    move(kAway);
    up(kAway);
    wait(0.1);
    down(at(item));
    move(at("Working2Bg/item4"));
    up(at("Working2Bg/item4"));
    ASSERT_EQ(playing("Working2Bg"), c.pour);
    wait(1);
    EXPECT_EQ(playing("Working2Bg"), c.pour) << "the pour plays to its end";
}

INSTANTIATE_TEST_SUITE_P(
    Items, RegrabbedAtOnce,
    ::testing::Values(Regrab{"item1", &JuiceFixture::untilCreamLive, "itemAni1", "CreamDropping"},
                      Regrab{"item2", &JuiceFixture::untilBowlSugarLive, "itemAni2", "SuagrDrop"}),
    [](const ::testing::TestParamInfo<Regrab>& c) { return std::string(c.param.hint); });

TEST_F(JuiceRules, TheKnifeCutsExactlyThreeTimes) {
    untilKnifeLive();
    for (int cut = 0; cut < 3; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        const int clicks = effectCount(kClick);
        tap(at("Working2Bg/item0"));
        EXPECT_EQ(playing("Working2Bg"), "kniefCutting" + std::to_string(cut));
        wait(1);
        tap(at("Working2Bg/item0"));
        EXPECT_EQ(playing("Working2Bg"), "kniefCutting" + std::to_string(cut))
            << "not live while it cuts";
        EXPECT_EQ(effectCount(kClick), clicks + 2) << "the tap and the chopping";
        wait(4.3);
        if (cut < 2) {
            EXPECT_EQ(playing("Working2Bg"), "Remove" + std::to_string(cut));
            wait(0.3);
            EXPECT_EQ(playing("Working2Bg"), "kniefAni" + std::to_string(cut + 1));
        }
    }
    // After the third cut the knife is done and the cream comes.
    wait(2.9);
    tap(at("Working2Bg/item0"));
    EXPECT_EQ(playing("Working2Bg"), "otheritemCome");
    wait(0.4);
    EXPECT_EQ(playing("Working2Bg"), "itemAni1");
    tap(at("Working2Bg/item0"));
    EXPECT_EQ(playing("Working2Bg"), "itemAni1");
}

} // namespace
} // namespace lagovine::test
