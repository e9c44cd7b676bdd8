// Patient two (EyeAndMirror.cpp): the cloth on the eye, the plucker, the mirror pieces.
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

// Box meets box: the cloth is taken as soon as its box touches the eye's box, wherever the
// finger is; the plucker at a point is refused by every other point.
TEST_F(InjuriesRules, TheClothIsTakenWhenItsBoxTouchesTheEye) {
    untilClothLive();
    const sol::Vec2 eye = at("workingBg2/dummyitem4");
    down(at("workingBg2/item0"));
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
        sol::Node* piece = node("PulkerMirrorBone/mirror" + std::to_string(i));
        EXPECT_FALSE(piece->isVisible()) << i;
    }
    EXPECT_TRUE(boardLooping("workingBg3", "itemAni0"));
}

} // namespace
} // namespace lagovine::test
