// Stage 3 (IceCreamStage.cpp): the cone through the fridge, eaten once it is ready.
#include "tests/game/activities/juice/JuiceFixture.h"

#include "engine/scene/Node.h"
#include "game/menus/LevelUp.h"

namespace lagovine::test {
namespace {

// The waits bracket the cone's return: 7.7 s after the first tap it is still in the fridge and
// refuses a tap, and by 8.0 s its hint loop plays and it can be eaten.
TEST_F(JuiceRules, TheIceCreamIsEatenOnlyOnceItIsReadyAndThePopupOpensOnce) {
    untilConeLive();
    tap(at("Working3Bg/item4"));
    EXPECT_EQ(playing("Working3Bg"), "ConMoveinFredge");
    wait(7.7);
    tap(at("Working3Bg/item4"));
    EXPECT_EQ(playing("Working3Bg"), "ConMoveinFredge") << "not ready before its hint";
    wait(0.3);
    EXPECT_EQ(playing("Working3Bg"), "conAni");

    const int clicks = effectCount(kClick);
    tap(at("Working3Bg/item4"));
    EXPECT_EQ(playing("Working3Bg"), "ConEating");
    EXPECT_EQ(effectCount(kClick), clicks) << "the eating tap makes no click";
    // Tapped again at once and 5.6 s on; neither tap may add a second popup by the count below.
    tap(at("Working3Bg/item4"));
    wait(5.6);
    tap(at("Working3Bg/item4"));
    wait(2);
    int popups = 0;
    for (const auto& child : layer()->children())
        popups += dynamic_cast<LevelUp*>(child.get()) != nullptr;
    EXPECT_EQ(popups, 1);
}

} // namespace
} // namespace lagovine::test
