// Patient one (LegWound.cpp): the wound rubbed clean, the magnifier, the bone points.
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

// The wound fades by one per move inside the leg's area; "rub" sounds on every 40th counted
// move; the 236th move from full opacity finishes it and sends the pad home at once.
struct RubCount {
    int moves;
    int rubSounds;
    int opacity;
};
class WoundRubbing : public InjuriesFixture, public ::testing::WithParamInterface<RubCount> {};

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

INSTANTIATE_TEST_SUITE_P(Edges, WoundRubbing,
                         ::testing::Values(RubCount{39, 0, 216}, RubCount{40, 1, 215},
                                           RubCount{79, 1, 176}, RubCount{80, 2, 175},
                                           RubCount{235, 5, 20}));

TEST_F(InjuriesRules, The236thMoveCleansTheWoundAndTheMagnifierIsLive2sLater) {
    untilCleanerLive();
    down(at("workingBg1/item0"));
    rub("workingBg1/dummy", 236);
    EXPECT_EQ(node("RightlegBone2/item0")->opacity(), 0);
    EXPECT_EQ(effectCount("sounds/while-cleaning-done.mp3"), 1);
    EXPECT_EQ(position("workingBg1/item0"), (sol::Vec2{52.03f, 488.11f}));
    EXPECT_FLOAT_EQ(node("workingBg1/item0")->scaleX(), 0.68f);
    rub("workingBg1/dummy", 10);
    up(at("workingBg1/dummy"));
    EXPECT_EQ(position("workingBg1/item0"), (sol::Vec2{52.03f, 488.11f})) << "no longer held";
    EXPECT_EQ(effectCount("sounds/while-cleaning-done.mp3"), 1);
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
    wait(0.4);
    down(at("workingBg1/item0"));
    rub("workingBg1/dummy", 10);
    EXPECT_EQ(node("RightlegBone2/item0")->opacity(), 215);
    EXPECT_EQ(effectCount("sounds/rub.mp3"), 1) << "the 40th counted move";
    up(at("workingBg1/dummy"));
}

TEST_F(InjuriesRules, BonePointsAnswerOnlyInTurnAndOnce) {
    untilBonePointLive();
    EXPECT_TRUE(boardLooping("workingBg1", "Boneindi0"));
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
    wait(6.4);
    EXPECT_FALSE(boardLooping("workingBg1", "itemAni2"));
    wait(0.2);
    EXPECT_TRUE(boardLooping("workingBg1", "itemAni2"));
}

} // namespace
} // namespace lagovine::test
