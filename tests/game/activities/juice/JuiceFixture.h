// The whole game with the juice stand running first, and helpers that play the activity up
// to a step through touches.
#pragma once

#include "tests/support/GameFixture.h"

#include <string>

namespace sol {
class Timeline;
}

namespace lagovine::test {

class JuiceFixture : public GameTest {
protected:
    void SetUp() override;

    // The activity layer (the scene's one child of the activity's class).
    [[nodiscard]] sol::Node* layer() const;
    // The first timeline run on the node at path (a board's own, a customer's timeline A).
    [[nodiscard]] const sol::Timeline* timelineOf(const std::string& path) const;
    // The animation that timeline last played.
    [[nodiscard]] std::string playing(const std::string& path) const;

public:
    // The activity played through touches up to the moment the named item is live (public so
    // that tables of cases can name them).
    void untilFruit0Live();      // the orange, after the opening
    void untilFruit1Live();      // the strawberry
    void untilSugarLive();       // fruit 2
    void untilWaterLive();       // fruit 3
    void untilMilkLive();        // fruit 4
    void untilMakerLive();       // "machinedown"
    void untilGarnishesLive();   // the three "glassitem"s
    void untilGlassLive();       // the garnished glass
    void untilKnifeLive();       // stage 2 item 0, first cut
    void untilCreamLive();       // stage 2 item 1, after the third cut
    void untilBowlSugarLive();   // stage 2 item 2
    void untilMixingLive();      // stage 2 item 3
    void untilFeedingLive();     // stage 2 item 4
    void untilLastFeedingLive(); // stage 2 item 5
    void untilBerriesLive();     // stage 3 item 0
    void untilMilkJugLive();     // stage 3 item 1
    void untilShakerLive();      // stage 3 item 2, the sugar
    void untilMachineLive();     // stage 3 item 3
    void untilConeLive();        // stage 3 item 4
    void untilIceCreamReady();   // the cone back from the fridge, to be eaten
};

// A moment of the activity, for tables of cases.
using Until = void (JuiceFixture::*)();

// What the rules tests of every stage touch and listen for.
inline constexpr const char* kClick = "sounds/selection.mp3";
inline constexpr sol::Vec2 kAway{480, 600}; // on no item and no target of any counter

using JuiceRules = JuiceFixture;

} // namespace lagovine::test
