// The rules that decide the injury-care activity's play, driven through touches only.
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

// Played when the home button takes a touch, so an unchanged count after a tap on home means the
// tap was refused.
constexpr const char* kClick = "sounds/selection.mp3";
constexpr sol::Vec2 kAwayFromEveryTarget{760, 300};
constexpr sol::Vec2 kHome{900, 550};
constexpr sol::Vec2 kNext{900, 430};
constexpr float kFingerWide = 56; // the smallest side of anything a child must touch

using InjuriesRules = InjuriesFixture;

// A tool let go away from its target: back at its rest place at once (with its rest scale),
// nothing is claimed for 0.3 s, then its indicator loops again and it can be picked again.
struct Release {
    const char* name;
    void (InjuriesFixture::*until)();
    const char* tool;
    sol::Vec2 rest;
    // Scale at rest in the kit. The cleaner rests at 0.68 and the magnifier at 0.46, and both must
    // grow to 1 while held and shrink back on release; the other tools rest at full size.
    float restScale;
    const char* board;
    // Animation on the board's timeline that must loop again once the release has settled. It
    // belongs to the stage of play as well as to the tool: btn1 has itemAni1 as the cold cloth and
    // TowalAni as the towel.
    const char* indicator;
    bool cancelled; // the touch is cancelled instead of lifted
};
std::ostream& operator<<(std::ostream& os, const Release& r) {
    return os << r.name;
}

class ReleaseAway : public InjuriesFixture, public ::testing::WithParamInterface<Release> {};

// Runs in three phases: hold and release, a refused pick during the settling time, and an accepted
// pick after it. Both later picks start at the same point, so only the elapsed time tells them
// apart.
TEST_P(ReleaseAway, PutsTheToolBackAndItsHintLoopsAgainAfter03s) {
    const Release& r = GetParam();
    (this->*r.until)();
    // Measured before the touch, while the tool still has its rest scale, since that is the size a
    // child has to hit. Picking it up would enlarge a tool that rests at less than 1.
    const sol::Rect box = node(r.tool)->boundingBox();
    EXPECT_GE(std::min(box.size.width, box.size.height), kFingerWide) << "in the kit";
    const sol::Vec2 start = at(r.tool);
    down(start);
    move(kAwayFromEveryTarget);
    EXPECT_EQ(position(r.tool), kAwayFromEveryTarget) << "the tool follows the finger";
    EXPECT_FLOAT_EQ(node(r.tool)->scaleX(), 1.0f) << "held at full size";
    if (r.cancelled)
        cancel();
    else
        up(kAwayFromEveryTarget);
    EXPECT_EQ(position(r.tool), r.rest);
    EXPECT_FLOAT_EQ(node(r.tool)->scaleX(), r.restScale);

    // Still busy inside the 0.3 s: home does not answer, the tool cannot be picked.
    wait(0.1);
    const int clicks = effectCount(kClick);
    tap(kHome);
    EXPECT_EQ(effectCount(kClick), clicks);
    EXPECT_NE(layerOf<GamePlaySceneinjuries>(director_->runningScene()), nullptr);
    down(start);
    move(kAwayFromEveryTarget);
    EXPECT_EQ(position(r.tool), r.rest) << "refused while busy";
    up(kAwayFromEveryTarget);

    wait(0.3);
    EXPECT_TRUE(boardLooping(r.board, r.indicator)) << boardAnimation(r.board);
    down(start);
    move(kAwayFromEveryTarget);
    EXPECT_EQ(position(r.tool), kAwayFromEveryTarget) << "can be picked again";
    up(kAwayFromEveryTarget);
}

// One row for each stage of play with a tool to drag, and the cleaner and the plucker once more as
// cancelled touches. Cold cloth and towel share btn1 and its rest place and differ only in how far
// the activity has been played and which hint loops.
INSTANTIATE_TEST_SUITE_P(EveryTool, ReleaseAway,
                         ::testing::Values(Release{"cleaner",
                                                   &InjuriesFixture::untilCleanerLive,
                                                   "workingBg1/item0",
                                                   {52.03f, 488.11f},
                                                   0.68f,
                                                   "workingBg1",
                                                   "itemAni0",
                                                   false},
                                           Release{"cleanerCancelled",
                                                   &InjuriesFixture::untilCleanerLive,
                                                   "workingBg1/item0",
                                                   {52.03f, 488.11f},
                                                   0.68f,
                                                   "workingBg1",
                                                   "itemAni0",
                                                   true},
                                           Release{"magnifier",
                                                   &InjuriesFixture::untilMagnifierLive,
                                                   "workingBg1/item1",
                                                   {58.63f, 332.95f},
                                                   0.46f,
                                                   "workingBg1",
                                                   "itemAni1",
                                                   false},
                                           Release{"plaster",
                                                   &InjuriesFixture::untilPlasterLive,
                                                   "workingBg1/item2",
                                                   {51.56f, 172.16f},
                                                   1.0f,
                                                   "workingBg1",
                                                   "itemAni2",
                                                   false},
                                           Release{"eyeCloth",
                                                   &InjuriesFixture::untilClothLive,
                                                   "workingBg2/item0",
                                                   {50.05f, 460.59f},
                                                   1.0f,
                                                   "workingBg2",
                                                   "clothindi",
                                                   false},
                                           Release{"plucker",
                                                   &InjuriesFixture::untilPluckerLive,
                                                   "workingBg2/item1",
                                                   {50.95f, 242.99f},
                                                   1.0f,
                                                   "workingBg2",
                                                   "Pulkerindi0",
                                                   false},
                                           Release{"pluckerCancelled",
                                                   &InjuriesFixture::untilPluckerLive,
                                                   "workingBg2/item1",
                                                   {50.95f, 242.99f},
                                                   1.0f,
                                                   "workingBg2",
                                                   "Pulkerindi0",
                                                   true},
                                           Release{"thermometer",
                                                   &InjuriesFixture::untilThermometerLive,
                                                   "workingBg3/btn0",
                                                   {55.38f, 501.43f},
                                                   1.0f,
                                                   "workingBg3",
                                                   "itemAni0",
                                                   false},
                                           Release{"coldCloth",
                                                   &InjuriesFixture::untilColdClothLive,
                                                   "workingBg3/btn1",
                                                   {53.24f, 358.1f},
                                                   1.0f,
                                                   "workingBg3",
                                                   "itemAni1",
                                                   false},
                                           Release{"towel",
                                                   &InjuriesFixture::untilTowelLive,
                                                   "workingBg3/btn1",
                                                   {53.24f, 358.1f},
                                                   1.0f,
                                                   "workingBg3",
                                                   "TowalAni",
                                                   false},
                                           Release{"stethoscope",
                                                   &InjuriesFixture::untilStethoscopeLive,
                                                   "workingBg3/btn2",
                                                   {52.24f, 236.91f},
                                                   1.0f,
                                                   "workingBg3",
                                                   "itemAni2",
                                                   false},
                                           Release{"machine",
                                                   &InjuriesFixture::untilMachineLive,
                                                   "workingBg3/btn3",
                                                   {52.22f, 118.13f},
                                                   1.0f,
                                                   "workingBg3",
                                                   "itemAni3",
                                                   false}),
                         [](const ::testing::TestParamInfo<Release>& release) {
                             // GoogleTest appends this to the test name, so each row's name must
                             // be unique and made of letters, digits or underscores. The cancelled
                             // rows therefore need names of their own.
                             return std::string(release.param.name);
                         });

// Tools whose picture is on screen but that are not live yet do not move, click or work.
TEST_F(InjuriesRules, ToolsThatAreNotLiveCannotBePicked) {
    untilCleanerLive();
    for (const char* tool : {"workingBg1/item1", "workingBg1/item2"}) {
        SCOPED_TRACE(tool);
        const sol::Vec2 rest = position(tool);
        const int clicks = effectCount(kClick);
        drag(at(tool), at("workingBg1/dummy"));
        EXPECT_EQ(position(tool), rest);
        EXPECT_EQ(effectCount(kClick), clicks);
        EXPECT_TRUE(boardLooping("workingBg1", "itemAni0"));
    }
    EXPECT_EQ(effectCount("sounds/magnifer.mp3"), 0);
}

TEST_F(InjuriesRules, NothingAnswersWhileTheTouchLockIsOff) {
    untilCleanerLive();
    // The lock is read from the store, and false means that touches are refused. It is switched
    // off after the cleaner is live, so the refusal cannot be put down to a tool that was not
    // ready.
    store().setBool(settings::touchState.name, false);
    const sol::Vec2 rest = position("workingBg1/item0");
    drag(at("workingBg1/item0"), at("workingBg1/dummy"));
    tap(kHome);
    EXPECT_EQ(position("workingBg1/item0"), rest);
    // Zero can be expected outright here, without a count taken first, because reaching the
    // cleaner plays no click.
    EXPECT_EQ(effectCount(kClick), 0);
    EXPECT_EQ(node("RightlegBone2/item0")->opacity(), 255);
}

// The wound fades by one per move inside the leg's area; "rub" sounds on every 40th counted
// move; the 236th move from full opacity finishes it and sends the pad home at once.
struct RubCount {
    int moves;
    int rubSounds;
    int opacity;
};
class WoundRubbing : public InjuriesFixture, public ::testing::WithParamInterface<RubCount> {};

// Rubs outside the area first and inside it afterwards with the finger down throughout, so outside
// moves that were counted would shift both the opacity and the sounds. With 40 inside moves, 30
// wrongly counted ones would leave 185 instead of 215.
TEST_P(WoundRubbing, CountsOnlyMovesInsideTheLegsArea) {
    const RubCount& c = GetParam();
    untilCleanerLive();
    down(at("workingBg1/item0"));
    rub("workingBg1/item0", 30); // near the kit: outside the area, nothing counts
    EXPECT_EQ(node("RightlegBone2/item0")->opacity(), 255);
    rub("workingBg1/dummy", c.moves);
    EXPECT_EQ(effectCount("sounds/rub.mp3"), c.rubSounds);
    EXPECT_EQ(node("RightlegBone2/item0")->opacity(), c.opacity);
    EXPECT_EQ(effectCount("sounds/while-cleaning-done.mp3"), 0);
    EXPECT_NE(position("workingBg1/item0"), (sol::Vec2{52.03f, 488.11f})) << "still held";
}

// The rows sit on both sides of the sound's steps at 40 and 80 moves, and at the last move before
// the finish: 235 moves contain five full forties and leave an opacity of 255 - 235 = 20.
INSTANTIATE_TEST_SUITE_P(Edges, WoundRubbing,
                         ::testing::Values(RubCount{39, 0, 216}, RubCount{40, 1, 215},
                                           RubCount{79, 1, 176}, RubCount{80, 2, 175},
                                           RubCount{235, 5, 20}));

TEST_F(InjuriesRules, The236thMoveCleansTheWoundAndTheMagnifierIsLive2sLater) {
    untilCleanerLive();
    down(at("workingBg1/item0"));
    rub("workingBg1/dummy", 236);
    // The finish clears whatever dirt is left instead of taking off one more: 235 moves leave 20,
    // so a plain step would leave 19, but 0 is required here.
    EXPECT_EQ(node("RightlegBone2/item0")->opacity(), 0);
    EXPECT_EQ(effectCount("sounds/while-cleaning-done.mp3"), 1);
    EXPECT_EQ(position("workingBg1/item0"), (sol::Vec2{52.03f, 488.11f}));
    EXPECT_FLOAT_EQ(node("workingBg1/item0")->scaleX(), 0.68f);
    // The finger is still down, but the pad has already gone home by itself; these moves must
    // neither pull it back nor play the done sound again.
    rub("workingBg1/dummy", 10);
    up(at("workingBg1/dummy"));
    EXPECT_EQ(position("workingBg1/item0"), (sol::Vec2{52.03f, 488.11f})) << "no longer held";
    EXPECT_EQ(effectCount("sounds/while-cleaning-done.mp3"), 1);
    // Ten moves and the up take a frame each, about 0.37 s in all, which with 1.5 s makes 1.87 s.
    // The next wait brings it to about 2.17 s, so the hint has to start between the two.
    wait(1.5); // 1.87 s after the clean move
    EXPECT_FALSE(boardLooping("workingBg1", "itemAni1"));
    wait(0.3);
    EXPECT_TRUE(boardLooping("workingBg1", "itemAni1"));
}

// A release keeps what was rubbed: the dirt's opacity and the count go on from there.
TEST_F(InjuriesRules, LiftingThePadKeepsTheRubbing) {
    untilCleanerLive();
    down(at("workingBg1/item0"));
    rub("workingBg1/dummy", 30);
    up(at("workingBg1/dummy"));
    // Outlasts the 0.3 s after a release in which no tool can be picked; with a shorter wait the
    // second down would be refused and the count would stay at 30.
    wait(0.4);
    down(at("workingBg1/item0"));
    rub("workingBg1/dummy", 10);
    // 30 moves before the lift and 10 after it make 40, so 255 - 40 = 215. Had the release reset
    // the fade, the second rub would end at 245.
    EXPECT_EQ(node("RightlegBone2/item0")->opacity(), 215);
    EXPECT_EQ(effectCount("sounds/rub.mp3"), 1) << "the 40th counted move";
    up(at("workingBg1/dummy"));
}

// Taps the points in the wrong order, then repeats the right one, then tries the next too early,
// reading the drop sound's count after each tap. The count goes 0, 1, 1, 1 and reaches 2 once the
// second point is live.
TEST_F(InjuriesRules, BonePointsAnswerOnlyInTurnAndOnce) {
    untilBonePointLive();
    EXPECT_TRUE(boardLooping("workingBg1", "Boneindi0"));
    // The node names count from 1 while the points and their animations count from 0: grid/Bone1
    // is point 0 and answers with BoneJoin0.
    for (const char* point : {"grid/Bone1", "grid/Bone2"}) {
        const sol::Rect box = node(point)->boundingBox();
        EXPECT_GE(std::min(box.size.width, box.size.height), kFingerWide) << point;
    }
    tap(at("grid/Bone2"));
    EXPECT_EQ(effectCount("sounds/drops-pyodine.mp3"), 0) << "point 1 before point 0";
    tap(at("grid/Bone1"));
    EXPECT_EQ(effectCount("sounds/drops-pyodine.mp3"), 1);
    EXPECT_EQ(boardAnimation("workingBg1"), "BoneJoin0");
    tap(at("grid/Bone1"));
    EXPECT_EQ(effectCount("sounds/drops-pyodine.mp3"), 1) << "point 0 again";
    tap(at("grid/Bone2"));
    EXPECT_EQ(effectCount("sounds/drops-pyodine.mp3"), 1) << "point 1 is live only 1 s later";
    wait(1.0);
    EXPECT_TRUE(boardLooping("workingBg1", "Boneindi1"));
    tap(at("grid/Bone2"));
    EXPECT_EQ(effectCount("sounds/drops-pyodine.mp3"), 2);
    // The plaster's hint must not be looping after 6.4 s and must be looping after 6.6 s, not
    // counting the tap's own frames, which pins its start to about 6.5 s after the second point
    // was tapped.
    wait(6.4);
    EXPECT_FALSE(boardLooping("workingBg1", "itemAni2"));
    wait(0.2);
    EXPECT_TRUE(boardLooping("workingBg1", "itemAni2"));
}

// Box meets box: the cloth is taken as soon as its box touches the eye's box, wherever the
// finger is; the plucker at a point is refused by every other point.
TEST_F(InjuriesRules, TheClothIsTakenWhenItsBoxTouchesTheEye) {
    untilClothLive();
    const sol::Vec2 eye = at("workingBg2/dummyitem4");
    down(at("workingBg2/item0"));
    // Measured while held, because the next move depends on the width of the upright cloth. With
    // the cloth's centre half a width plus 25 points left of the eye's centre, its right edge lies
    // 25 points left of that centre and inside the eye's box, while the finger is still outside.
    const sol::Rect cloth = node("workingBg2/item0")->boundingBox(); // held upright
    // The finger stays outside the eye's box; only the cloth's edge reaches it.
    move({eye.x - cloth.size.width / 2 - 25, eye.y});
    EXPECT_EQ(effectCount("sounds/dip-cotton.mp3"), 1);
    EXPECT_EQ(boardAnimation("workingBg2"), "clothApplyonEye");
    up({eye.x, eye.y});
}

TEST_F(InjuriesRules, ThePluckerWorksOnlyAtTheCurrentPoint) {
    untilPluckerLive();
    down(at("workingBg2/item1"));
    for (int q = 1; q < 4; ++q) {
        move(at("workingBg2/dummyitem" + std::to_string(q)));
        EXPECT_NE(boardAnimation("workingBg2"), "PulkerWorking0") << "point " << q;
    }
    up(at("workingBg2/dummyitem3"));
    wait(1.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(node("PulkerMirrorBone/mirror" + std::to_string(i))->isVisible());
}

// Each plucking keeps the scene busy for its whole 6 s: home and next are dead, then home
// answers.
TEST_F(InjuriesRules, HomeIsDeadForTheSixSecondsOfAPlucking) {
    untilPluckerLive();
    // Taken before the plucker is picked, so the comparison further down also requires that
    // picking and dropping it plays no click.
    const int clicks = effectCount(kClick);
    dropOn("workingBg2/item1", "workingBg2/dummyitem0");
    wait(5.8);
    tap(kHome);
    tap(kNext);
    EXPECT_EQ(effectCount(kClick), clicks);
    EXPECT_EQ(effectCount("sounds/Dressstart.mp3"), 0);
    EXPECT_FALSE(node("PulkerMirrorBone/mirror1")->isVisible());
    wait(0.3);
    EXPECT_TRUE(boardLooping("workingBg2", "Pulkerindi1"));
    tap(kHome);
    EXPECT_EQ(effectCount(kClick), clicks + 1);
    EXPECT_EQ(store().getInt(settings::HandPointerPosition.name, -1), 3);
}

TEST_F(InjuriesRules, EveryMirrorPieceIsHiddenNotRemoved) {
    untilThermometerLive();
    for (int i = 0; i < 8; ++i) {
        // Finding the node is part of the check: a piece removed from the tree could not be looked
        // up and asked whether it is visible.
        sol::Node* piece = node("PulkerMirrorBone/mirror" + std::to_string(i));
        EXPECT_FALSE(piece->isVisible()) << i;
    }
    EXPECT_TRUE(boardLooping("workingBg3", "itemAni0"));
}

// Home during a pending step: every step dies, a looping sound stops, 3 is stored.
TEST_F(InjuriesRules, HomeDuringTheThermometerStopsItsLoopAndItsSteps) {
    untilThermometerLive();
    dropOn("workingBg3/btn0", "workingBg3/dummy0");
    // Long enough for the thermometer's sound to have started and far short of the 3.5 s after
    // which its own steps stop it, so a stop seen below comes from home.
    wait(0.6);
    ASSERT_EQ(effectCount("sounds/thermometer.mp3"), 1);
    // Fetched before home is tapped, so that the actions of the layer being left can still be
    // counted afterwards.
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
    // The count can start above zero: the cold cloth's sound is the one that the eye cloth already
    // played for patient two.
    const int plays = effectCount(l.sound);
    dropOn(l.tool, l.target);
    wait(0.5);
    ASSERT_EQ(effectCount(l.sound), plays + 1);
    const int stops = stopCount();
    // The count alone does not tell a looping play from a single one, so the recorded events are
    // searched for one of this file with its loop flag set.
    const auto& events = audio_->events();
    bool looped = false;
    for (const auto& e : events)
        looped |= e.file == l.sound && e.loop;
    EXPECT_TRUE(looped);
    // Ends 0.15 s short of the expected stop, and the next wait crosses it. For the thermometer,
    // 3.5 - 0.5 - 0.15 = 2.85 s: nothing may have stopped about 3.35 s after the drop, and exactly
    // one stop must have come by about 3.55 s.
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
    // These 20 moves must not count. If they did, the 235 moves that follow would pass the finish
    // at 236 and the towel would already have gone home.
    rub("workingBg3/dummy1", 20);
    EXPECT_EQ(node("girl2facered_1")->opacity(), 255) << "over the forehead";
    rub("workingBg3/dummy0", 235);
    EXPECT_EQ(node("girl2facered_1")->opacity(), 20);
    EXPECT_NE(position("workingBg3/btn1"), (sol::Vec2{53.24f, 358.1f})) << "still held";
    // The 236th move over the face finishes it, the same count as for the wound in WoundRubbing,
    // and again the remaining 20 are cleared at once.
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
    // The tool is put home as soon as it lands, while it is hidden, so that it reappears in the
    // kit and not on the patient.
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
    // The activity's layer being gone from the running scene shows the change of scene; the sound
    // count of one shows that next was taken exactly once.
    EXPECT_EQ(layerOf<GamePlaySceneinjuries>(director_->runningScene()), nullptr);
    EXPECT_EQ(effectCount("sounds/Dressstart.mp3"), 1);
}

} // namespace
} // namespace lagovine::test
