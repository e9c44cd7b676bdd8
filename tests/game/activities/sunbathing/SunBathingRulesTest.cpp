// The rules of the sun-bathing scene as a whole, driven through touches only: the touch lock
// and home while steps are pending. The halves' own rules are in the files of their halves
// (SunCareItemsTest, ExerciseTest).
#include "tests/game/activities/sunbathing/SunBathingFixture.h"

#include "engine/scene/Node.h"
#include "engine/storage/Store.h"
#include "game/app/settings.h"
#include "game/menus/GamePlaySceneSelection.h"

#include <ostream>

namespace lagovine::test {
namespace {

TEST_F(SunBathingRules, WithTheTouchLockOffNothingIsClaimed) {
    untilItemLive(0);
    settings::set(settings::touchState, false);
    const sol::Vec2 home = position(item(0));
    down(at(item(0)));
    move(at(target(0)));
    up(at(target(0)));
    EXPECT_EQ(position(item(0)), home);
    EXPECT_TRUE(node(item(0))->isVisible());
    EXPECT_EQ(effectCount(kClick), 0);
    EXPECT_FALSE(node("cap1_1")->isVisible());
}

// Home while steps are pending: they die with the layer's actions (nothing more happens
// during the fade, no popup), the effects stop and the board circles the first activity.
struct Pending {
    const char* name;
    void (*until)(SunBathingFixture&);
    double wait; // after which home is touched, the next step being due 0.1-0.2 s later
};

void PrintTo(const Pending& p, std::ostream* out) {
    *out << p.name;
}

class HomeDuring : public SunBathingFixture, public ::testing::WithParamInterface<Pending> {};

TEST_P(HomeDuring, PendingStepsDieAndNoPopupComes) {
    const Pending& c = GetParam();
    c.until(*this);
    wait(c.wait);
    const int stops = stopCount();
    const int cheers = clipCount(kCheer, 6);
    tap({800, 40});
    EXPECT_EQ(stopCount(), stops + 1);
    EXPECT_EQ(store().getInt("HandPointerPosition", -1), 0);
    // The activity is still there, fading out, for the first half of the fade: a popup its
    // steps opened would show now.
    wait(0.2);
    EXPECT_FALSE(popupShown());
    wait(0.25);
    EXPECT_EQ(clipCount(kCheer, 6), cheers);
    wait(0.2);
    EXPECT_NE(layerOf<GamePlaySceneSelection>(director_->runningScene()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Steps, HomeDuring,
                         ::testing::Values(Pending{"an item's steps",
                                                   [](SunBathingFixture& f) {
                                                       f.untilItemLive(1);
                                                       f.handOver(1);
                                                   },
                                                   2 - 0.2},
                                           Pending{"the last turn",
                                                   [](SunBathingFixture& f) {
                                                       f.untilDumbbellLive(2);
                                                       f.touchDumbbell();
                                                   },
                                                   6 + 2 + 1.5 - 0.1}));

} // namespace
} // namespace lagovine::test
