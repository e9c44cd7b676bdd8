// Stage 1 (JuiceStage.cpp): the fruits dropped into the maker, the sugar and the water, the
// maker's run, the garnishes and the glass served.
#include "tests/game/activities/juice/JuiceFixture.h"

#include "engine/scene/Node.h"

#include <string>

namespace lagovine::test {
namespace {

// The last two tests count this burst to tell that a piece of work has reached its end, and that
// it did so once.
constexpr const char* kCelebration = "particles/endScene.plist";

TEST_F(JuiceRules, LettingGoOfTheOrangeAlsoHidesTheStrawberryUntilTheHintShowsBoth) {
    untilFruit0Live();
    drag(at("Working1Bg/fruit0"), kAway);
    EXPECT_FALSE(node("Working1Bg/fruit0")->isVisible());
    EXPECT_FALSE(node("Working1Bg/fruit1")->isVisible());
    // Longer than the 0.3 s a let-go takes to restart its hint loop, which is what shows both
    // fruits again.
    wait(0.4);
    EXPECT_TRUE(node("Working1Bg/fruit0")->isVisible());
    EXPECT_TRUE(node("Working1Bg/fruit1")->isVisible());
}

// Walks the orange towards the maker in small moves, since the drop is decided on a move and not
// on the release.
TEST_F(JuiceRules, AFruitIsDroppedTheMomentItsBoxTouchesTheMakerAndTheReleaseLeavesIt) {
    untilFruit0Live();
    sol::Node* fruit = node("Working1Bg/fruit0");
    sol::Node* zone = node("Working1Bg/dummy");
    down(at("Working1Bg/fruit0"));
    sol::Vec2 p = at("Working1Bg/fruit0");
    // The bound on x ends the walk if the boxes never meet: from x 575, say, it stops after 28
    // moves, and the visibility check below then fails.
    while (!fruit->boundingBox().intersectsRect(zone->boundingBox()) && p.x > 300) {
        p = {p.x - 10, p.y + 10};
        move(p);
        // The move that causes the drop hides the fruit, so it has to match the finger only while
        // it still shows.
        if (fruit->isVisible()) {
            EXPECT_EQ(fruit->position(), p);
        }
    }
    EXPECT_FALSE(fruit->isVisible()) << "dropped while the finger still moves";
    EXPECT_EQ(playing("Working1Bg"), "Drop0");
    const sol::Vec2 dropped = fruit->position();
    move(kAway);
    up(kAway);
    EXPECT_EQ(fruit->position(), dropped);
    EXPECT_EQ(playing("Working1Bg"), "Drop0");
}

TEST_F(JuiceRules, TheSugarIsOnlyTappedAndTheWaterIsLive45sLater) {
    untilSugarLive();
    down(at("Working1Bg/fruit2"));
    move(kAway);
    EXPECT_NE(position("Working1Bg/fruit2"), kAway) << "it does not follow the finger";
    up(kAway);
    EXPECT_EQ(playing("Working1Bg"), "SugarDropinJug");
    // 4.3 s and then 4.6 s of waiting bracket the 4.5 s at which the water's hint begins.
    wait(4.3);
    EXPECT_NE(playing("Working1Bg"), "itemAni3");
    wait(0.3);
    EXPECT_EQ(playing("Working1Bg"), "itemAni3");
    EXPECT_EQ(effectCount("sounds/put-in-maker.mp3"), 4) << "two drops, then two for the sugar";
}

// Puts the garnishes on in the order 1, 0, 2, so the test also holds that they need not go left to
// right by number.
TEST_F(JuiceRules, EachGarnishKeepsTheSceneBusyFor2sAndTheGlassIsLiveOnlyAfterTheThird) {
    untilGarnishesLive();
    const char* ding = "sounds/item_selection_2.mp3";
    tap(at("Working1Bg/glassitem1"));
    EXPECT_EQ(effectCount(ding), 1);
    wait(1.8);
    tap(at("Working1Bg/glassitem0"));
    EXPECT_EQ(effectCount(ding), 1) << "busy";
    // Brings the waiting to 2.0 s, when the same tap that was refused at 1.8 s is taken.
    wait(0.2);
    tap(at("Working1Bg/glassitem0"));
    EXPECT_EQ(effectCount(ding), 2);
    wait(2.1);
    // Each is put on once: where the first two now lie, on the glass, nothing answers.
    tap(at("Working1Bg/glassitem1"));
    tap(at("Working1Bg/glassitem0"));
    EXPECT_EQ(effectCount(ding), 2) << "a garnish put on again";
    tap(at("Working1Bg/glass"));
    EXPECT_NE(playing("Working1Bg"), "JuiceDrink") << "two garnishes are not enough";
    EXPECT_NE(playing("Working1Bg"), "GridOut");

    tap(at("Working1Bg/glassitem2"));
    wait(2.1);
    EXPECT_EQ(playing("Working1Bg"), "GridOut");
    for (const char* topping : {"item0", "item1", "item2"})
        EXPECT_TRUE(node(std::string("Working1Bg/glass/") + topping)->isVisible()) << topping;
    // 2.1 s and 1.7 s make 3.8 s since the third garnish, short of its 2 s busy time plus the
    // tray's 2 s; the 0.4 s below passes that mark.
    wait(1.7);
    tap(at("Working1Bg/glass"));
    EXPECT_EQ(playing("Working1Bg"), "GridOut") << "the glass is live 2 s after the tray goes";
    wait(0.4);
    EXPECT_EQ(playing("Working1Bg"), "juiceAni");
    tap(at("Working1Bg/glass"));
    EXPECT_EQ(playing("Working1Bg"), "JuiceDrink");
}

// The maker and the glass each answer one touch: touched again while they work, they do not
// start over, so their sound and the celebration at the end of their work come once.
TEST_F(JuiceRules, TheMakerRunsOnceAndIsDeadWhileItRuns) {
    untilMakerLive();
    const char* grinder = "sounds/grander.mp3";
    const int bursts = burstCount(kCelebration);
    tap(at("Working1Bg/machinedown"));
    EXPECT_EQ(effectCount(grinder), 1);
    wait(1);
    tap(at("Working1Bg/machinedown"));
    EXPECT_EQ(effectCount(grinder), 1) << "started again";
    wait(2.4);
    EXPECT_EQ(burstCount(kCelebration), bursts + 1) << "3.3 s after the touch";
    // A run started by the second tap, 1 s in, would burst at about 4.3 s; this wait reaches 4.6
    // s, late enough to catch it.
    wait(1.2);
    EXPECT_EQ(burstCount(kCelebration), bursts + 1) << "a second run ended";
}

TEST_F(JuiceRules, TheGlassIsServedOnce) {
    untilGlassLive();
    // Taken as a baseline because the maker has already run, with its own burst, on the way to
    // this step.
    const int bursts = burstCount(kCelebration);
    tap(at("Working1Bg/glass"));
    wait(1);
    tap(at("Working1Bg/glass"));
    // Ends 5.2 s after the first touch, past both its burst at 4 s and the one at 5 s that a
    // second serving would bring.
    wait(4.2);
    EXPECT_EQ(effectCount("sounds/drink.mp3"), 1);
    EXPECT_EQ(burstCount(kCelebration), bursts + 1) << "4 s after the touch, once";
}

} // namespace
} // namespace lagovine::test
