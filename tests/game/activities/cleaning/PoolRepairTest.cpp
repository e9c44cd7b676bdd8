// The pool floor (PoolRepair.cpp): the broken tiles drilled out under the finger, the patches
// rubbed in and the new tiles, each on its own patch.
#include "tests/game/activities/cleaning/CleaningFixture.h"

#include "engine/scene/Node.h"

namespace lagovine::test {
namespace {

TEST_F(CleaningRules, ANewTileFitsOnlyItsOwnPatch) {
    untilTilesLive();
    expectOnlyOwnPlaceTakes("PoolRepairingBg/tail0",
                            {"PoolRepairingBg/cementtail2", "PoolRepairingBg/cementtail3"},
                            "PoolRepairingBg/cementtail1", "sounds/put-tiles-on-place.mp3");
}

TEST_F(CleaningRules, BrokenTilesGoUnderTheFingerNotUnderTheDrill) {
    untilDrillLive();
    sol::Node* drill = node("PoolRepairingBg/Tool0");
    sol::Node* tile = node("PoolRepairingBg/blacktail6");
    const sol::Vec2 centre = at("PoolRepairingBg/blacktail6");
    down(at("PoolRepairingBg/Tool0"));
    // Below the tile: the drill's picture covers it, the finger does not.
    move({centre.x, centre.y - 45});
    ASSERT_TRUE(drill->boundingBox().intersectsRect(tile->boundingBox()));
    EXPECT_TRUE(tile->isVisible());
    move(centre);
    EXPECT_FALSE(tile->isVisible());

    // Let go early: the drill goes home, the cleared tile stays cleared.
    up(centre);
    EXPECT_EQ(drill->position(), (sol::Vec2{776.96f, 145.70f}));
    EXPECT_FALSE(tile->isVisible());
    EXPECT_TRUE(node("PoolRepairingBg/blacktail0")->isVisible());
}

TEST_F(CleaningRules, RubbingSetsAPatchIn121MovesWithTheBrushOnEvery40th) {
    untilTrowelLive();
    sol::Node* patch = node("PoolRepairingBg/cementtail1");
    ASSERT_EQ(patch->opacity(), 0);
    const sol::Vec2 c = at("PoolRepairingBg/cementtail1");
    const char* brush = "sounds/floor-brush.mp3";
    const int brushes = effectCount(brush);
    down(at("PoolRepairingBg/Tool1"));
    for (int i = 0; i < 120; ++i)
        move({c.x + (i % 2 ? 8.0f : -8.0f), c.y});
    EXPECT_EQ(patch->opacity(), 240);
    EXPECT_EQ(effectCount(brush), brushes + 3);
    const int stops = stopCount();

    move(c); // the 121st
    EXPECT_EQ(patch->opacity(), 255);
    EXPECT_EQ(stopCount(), stops + 1);
    move(c); // over the finished patch: every sound stops again and the count starts over
    EXPECT_EQ(stopCount(), stops + 2);

    const sol::Vec2 next = at("PoolRepairingBg/cementtail2");
    for (int i = 0; i < 39; ++i)
        move({next.x + (i % 2 ? 8.0f : -8.0f), next.y});
    EXPECT_EQ(effectCount(brush), brushes + 3);
    move(next);
    EXPECT_EQ(effectCount(brush), brushes + 4);
    EXPECT_EQ(node("PoolRepairingBg/cementtail2")->opacity(), 80);
    up(next);
}

} // namespace
} // namespace lagovine::test
