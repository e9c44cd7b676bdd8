// The whole game with the cleaning scene running first, and helpers that play the activity
// up to a task through touches.
#pragma once

#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace lagovine::test {

class CleaningFixture : public GameTest {
protected:
    void SetUp() override;

    // The activity layer (the scene's one child of the activity's class).
    [[nodiscard]] sol::Node* layer() const;
    // The item goes onto every other place and is refused (it stays with the finger and
    // jumps home when released), then onto its own place and is taken.
    void expectOnlyOwnPlaceTakes(const std::string& item, const std::vector<std::string>& others,
                                 const std::string& own, const std::string& dropSound);

public:
    // The activity played through touches up to the moment the named task is live (public so
    // that tables of cases can name them).
    void untilItemsLive();       // the nine dirty items
    void untilCutterLive();      // after the ninth item is in the bin
    void untilChairLive();       // repair item 0, after the grass is cut
    void untilChairBrushLive();  // the chair board is up, its brush live
    void untilGlueLive();        // the chair board is up and its brush was used
    void untilHammerLive();      // the glue is on the chair
    void untilSpeakerLive();     // repair item 1, after the chair
    void untilWiresLive();       // the loudspeaker board is up
    void untilWireOneLive();     // wire 0 is in its socket
    void untilScrewdriverLive(); // the three wires are in their sockets
    void untilPoolLive();        // repair item 2, after the loudspeaker
    void untilDrillLive();       // the pool board is up
    void untilTrowelLive();      // the ten broken tiles are gone
    void untilTilesLive();       // the three patches are set
    void untilTileOneLive();     // tile 0 is on its patch
    void untilPipeLive();        // repair item 3, after the new tiles
};

// What the rules tests of every task touch and listen for.
inline constexpr const char* kClick = "sounds/selection.mp3";

using CleaningRules = CleaningFixture;

} // namespace lagovine::test
