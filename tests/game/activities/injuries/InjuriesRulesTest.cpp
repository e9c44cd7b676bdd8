// The rules every tool of the injury corner follows, driven through touches only: let go away
// from its target, not live yet, the touch lock. The patients' own rules are in the files of
// their stages (LegWoundTest, EyeAndMirrorTest, CheckUpTest).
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

// A tool let go away from its target: back at its rest place at once (with its rest scale),
// nothing is claimed for 0.3 s, then its indicator loops again and it can be picked again.
struct Release {
    // Used both in failure output and as the end of the test's name, so it must be unique in the
    // table and made of letters, digits or underscores.
    const char* name;
    // Plays the activity from its start up to the stage where this tool is live, so a failure in
    // an earlier stage can show up in the cases of later tools.
    void (InjuriesFixture::*until)();
    // A path that starts with the board's name, because item0 and item1 exist on more than one
    // board.
    const char* tool;
    // Compared exactly with the node's position, so the table needs the same float values the
    // scene uses.
    sol::Vec2 rest;
    // Differs from 1 only for the cleaner (0.68) and the magnifier (0.46), which lie smaller than
    // they are held.
    float restScale;
    const char* board;
    // The animation that must loop on the board's timeline once the tool has settled.
    const char* indicator;
    bool cancelled; // the touch is cancelled instead of lifted
};
// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Release& r) {
    return os << r.name;
}

class ReleaseAway : public InjuriesFixture, public ::testing::WithParamInterface<Release> {};

// Runs three touches on one tool: a pick that is let go away from the target, a second one inside
// the busy time that must be refused, and a third after it that must work. The order matters,
// since the later touches rely on the tool being back at its rest place.
TEST_P(ReleaseAway, PutsTheToolBackAndItsHintLoopsAgainAfter03s) {
    const Release& r = GetParam();
    (this->*r.until)();
    // Measured before the first touch, while the tool still lies at its rest scale, because that
    // is the size a finger has to hit.
    const sol::Rect box = node(r.tool)->boundingBox();
    EXPECT_GE(std::min(box.size.width, box.size.height), kFingerWide) << "in the kit";
    // Kept for all three picks: after a release the tool lies where it lay before, so the same
    // point must hit it again.
    const sol::Vec2 start = at(r.tool);
    down(start);
    move(kAwayFromEveryTarget);
    EXPECT_EQ(position(r.tool), kAwayFromEveryTarget) << "the tool follows the finger";
    // The cleaner goes from 0.68 to 1 here and the magnifier from 0.46 to 1; for tools that rest
    // at 1 this shows only that the pick leaves the scale alone.
    EXPECT_FLOAT_EQ(node(r.tool)->scaleX(), 1.0f) << "held at full size";
    // Both ways of ending the touch must lead to the same result, so everything below is shared.
    if (r.cancelled)
        cancel();
    else
        up(kAwayFromEveryTarget);
    // Checked without any wait, so a return that glides home over several frames would fail here.
    EXPECT_EQ(position(r.tool), r.rest);
    EXPECT_FLOAT_EQ(node(r.tool)->scaleX(), r.restScale);

    // Still busy inside the 0.3 s: home does not answer, the tool cannot be picked.
    wait(0.1);
    // Counted after the first pick, which clicks as well, so only a new click can change it. The
    // home tap and the refused drag below must fit in the 0.2 s that are left of the busy time.
    const int clicks = effectCount(kClick);
    tap(kHome);
    EXPECT_EQ(effectCount(kClick), clicks);
    // A home button that answered would click and leave the scene; the count and the layer check
    // one effect each.
    EXPECT_NE(layerOf<GamePlaySceneinjuries>(director_->runningScene()), nullptr);
    down(start);
    move(kAwayFromEveryTarget);
    // The tool is checked while the finger is still down at the far point, since after the lift
    // even a picked tool would be back at rest.
    EXPECT_EQ(position(r.tool), r.rest) << "refused while busy";
    up(kAwayFromEveryTarget);

    // Together with the 0.1 s above this makes 0.4 s since the release, plus the frames the
    // touches took, so the 0.3 s are certainly over.
    wait(0.3);
    // The animation's name is printed on failure to tell a wrong animation from one that does not
    // loop.
    EXPECT_TRUE(boardLooping(r.board, r.indicator)) << boardAnimation(r.board);
    down(start);
    move(kAwayFromEveryTarget);
    EXPECT_EQ(position(r.tool), kAwayFromEveryTarget) << "can be picked again";
    up(kAwayFromEveryTarget);
}

// One row for each tool at the stage where it is live. The cold cloth and the towel share the node
// workingBg3/btn1 and its rest place, and differ only in stage and indicator. The cleaner and the
// plucker appear twice, the second time with a cancelled touch.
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
                             return std::string(release.param.name);
                         });

// Tools whose picture is on screen but that are not live yet do not move, click or work.
TEST_F(InjuriesRules, ToolsThatAreNotLiveCannotBePicked) {
    // At this stage only the cleaner, item0, is live; item1 is the magnifier and item2 the
    // plaster, both of which come later.
    untilCleanerLive();
    for (const char* tool : {"workingBg1/item1", "workingBg1/item2"}) {
        SCOPED_TRACE(tool);
        // Read from the scene and not from the table above, since these tools have not yet reached
        // their own stage.
        const sol::Vec2 rest = position(tool);
        const int clicks = effectCount(kClick);
        // The drag ends on the board's dummy node and not at a far point, so a tool that was
        // wrongly picked would also get the chance to work.
        drag(at(tool), at("workingBg1/dummy"));
        EXPECT_EQ(position(tool), rest);
        // The position alone proves little, because a picked tool can be back at its rest place
        // after the release. A pick also clicks, so an unchanged count shows that none took place.
        EXPECT_EQ(effectCount(kClick), clicks);
        // The cleaner's hint must go on looping: a refused touch may not disturb the stage that is
        // running.
        EXPECT_TRUE(boardLooping("workingBg1", "itemAni0"));
    }
    // Checked once after both drags and against 0, as nothing before this stage uses the
    // magnifier.
    EXPECT_EQ(effectCount("sounds/magnifer.mp3"), 0);
}

TEST_F(InjuriesRules, NothingAnswersWhileTheTouchLockIsOff) {
    untilCleanerLive();
    // Written while the scene is already running, so the checks below hold only if the setting is
    // read after this point and not just once at the start.
    store().setBool(settings::touchState.name, false);
    const sol::Vec2 rest = position("workingBg1/item0");
    // The same drag with the lock on would pick a live tool, so the lock alone accounts for the
    // refusal.
    drag(at("workingBg1/item0"), at("workingBg1/dummy"));
    tap(kHome);
    EXPECT_EQ(position("workingBg1/item0"), rest);
    // Compared with 0 and not with an earlier count: the cleaner is the first tool, and getting to
    // it must not click either.
    EXPECT_EQ(effectCount(kClick), 0);
    // 255 is fully opaque, so the drag has not begun to fade this node.
    EXPECT_EQ(node("RightlegBone2/item0")->opacity(), 255);
}

} // namespace
} // namespace lagovine::test
