// Patient three (CheckUp.cpp): the thermometer, the towel, the stethoscope and the machine.
#include "tests/game/activities/injuries/InjuriesFixture.h"

#include "engine/scene/Node.h"
#include "engine/storage/Store.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/injuries/GamePlaySceneinjuries.h"
#include "game/app/settings.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace lagovine::test {
namespace {

// Home during a pending step: every step dies, a looping sound stops, 3 is stored.
TEST_F(InjuriesRules, HomeDuringTheThermometerStopsItsLoopAndItsSteps) {
    untilThermometerLive();
    dropOn("workingBg3/btn0", "workingBg3/dummy0");
    wait(0.6);
    ASSERT_EQ(effectCount("sounds/thermometer.mp3"), 1);
    sol::Node* scene = layer(); // alive until the fade to the board ends
    ASSERT_GT(scene->numberOfRunningActions(), 0u);
    const int stops = stopCount();
    tap(kHome);
    EXPECT_GT(stopCount(), stops);
    EXPECT_EQ(scene->numberOfRunningActions(), 0u);
    EXPECT_EQ(store().getInt(settings::HandPointerPosition.name, -1), 3);
}

// The looping sounds of the check-up end with the next "stop every effect".
struct LoopingSound {
    const char* name;
    void (InjuriesFixture::*until)();
    const char* tool;
    const char* target;
    const char* sound;
    double stoppedAfter; // seconds after the tool reached its target
};
std::ostream& operator<<(std::ostream& os, const LoopingSound& l) {
    return os << l.name;
}
class CheckUpLoop : public InjuriesFixture, public ::testing::WithParamInterface<LoopingSound> {};

TEST_P(CheckUpLoop, LoopsUntilTheNextStop) {
    const LoopingSound& l = GetParam();
    (this->*l.until)();
    const int plays = effectCount(l.sound);
    dropOn(l.tool, l.target);
    wait(0.5);
    ASSERT_EQ(effectCount(l.sound), plays + 1);
    const int stops = stopCount();
    const auto& events = audio_->events();
    bool looped = false;
    for (const auto& e : events)
        looped |= e.file == l.sound && e.loop;
    EXPECT_TRUE(looped);
    wait(l.stoppedAfter - 0.5 - 0.15); // the up after the landing move took a frame
    EXPECT_EQ(stopCount(), stops);
    wait(0.2);
    EXPECT_EQ(stopCount(), stops + 1);
}

INSTANTIATE_TEST_SUITE_P(
    CheckUp, CheckUpLoop,
    ::testing::Values(
        LoopingSound{"thermometer", &InjuriesFixture::untilThermometerLive, "workingBg3/btn0",
                     "workingBg3/dummy0", "sounds/thermometer.mp3", 3.5},
        LoopingSound{"coldCloth", &InjuriesFixture::untilColdClothLive, "workingBg3/btn1",
                     "workingBg3/dummy1", "sounds/dip-cotton.mp3", 2.5},
        LoopingSound{"stethoscope", &InjuriesFixture::untilStethoscopeLive, "workingBg3/btn2",
                     "workingBg3/dummy2", "sounds/stetho.mp3", 3.0}),
    [](const ::testing::TestParamInfo<LoopingSound>& sound) {
        return std::string(sound.param.name);
    });

// The towel is picked by the cloth's picture and cools the face only over drop area 0.
TEST_F(InjuriesRules, TheTowelWorksOnlyOverTheFaceArea) {
    untilTowelLive();
    down(at("workingBg3/btn1"));
    EXPECT_EQ(boardAnimation("workingBg3"), "TowalEmpty");
    rub("workingBg3/dummy1", 20);
    EXPECT_EQ(node("girl2facered_1")->opacity(), 255) << "over the forehead";
    rub("workingBg3/dummy0", 235);
    EXPECT_EQ(node("girl2facered_1")->opacity(), 20);
    EXPECT_NE(position("workingBg3/btn1"), (sol::Vec2{53.24f, 358.1f})) << "still held";
    rub("workingBg3/dummy0", 1);
    EXPECT_EQ(node("girl2facered_1")->opacity(), 0);
    EXPECT_EQ(position("workingBg3/btn1"), (sol::Vec2{53.24f, 358.1f}));
    up(at("workingBg3/dummy0"));
    wait(2.4);
    EXPECT_FALSE(boardLooping("workingBg3", "itemAni2"));
    wait(0.2);
    EXPECT_TRUE(boardLooping("workingBg3", "itemAni2"));
}

TEST_F(InjuriesRules, TheStethoscopeVanishesAndIsBackAtItsRestPlace3sLater) {
    untilStethoscopeLive();
    dropOn("workingBg3/btn2", "workingBg3/dummy2");
    EXPECT_FALSE(node("workingBg3/btn2")->isVisible());
    EXPECT_EQ(position("workingBg3/btn2"), (sol::Vec2{52.24f, 236.91f}));
    wait(2.9);
    EXPECT_FALSE(node("workingBg3/btn2")->isVisible());
    wait(0.2);
    EXPECT_TRUE(node("workingBg3/btn2")->isVisible());
}

// The machine ends the activity: the reward popup for activity 3 opens 7 s after it reached
// the arm, and its next button leads to the dress-up scene.
TEST_F(InjuriesRules, TheMachineOpensTheRewardPopup7sLater) {
    untilMachineLive();
    dropOn("workingBg3/btn3", "workingBg3/dummy3");
    EXPECT_FALSE(node("workingBg3/btn3")->isVisible());
    wait(6.9);
    EXPECT_EQ(director_->runningScene()->findDescendant("next_btn"), nullptr);
    wait(0.2);
    ASSERT_NE(director_->runningScene()->findDescendant("next_btn"), nullptr);
    wait(1.6);
    tap(at("next_btn"));
    wait(0.6);
    EXPECT_EQ(layerOf<GamePlaySceneinjuries>(director_->runningScene()), nullptr);
    EXPECT_EQ(effectCount("sounds/Dressstart.mp3"), 1);
}

} // namespace
} // namespace lagovine::test
