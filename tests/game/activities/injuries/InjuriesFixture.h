// The whole game with the injury-care scene running first, and helpers that play the activity
// through touches up to the moment a tool is live.
#pragma once

#include "tests/support/GameFixture.h"

#include <string>

namespace sol {
class Timeline;
}

namespace lagovine::test {

class InjuriesFixture : public GameTest {
protected:
    void SetUp() override;

    // The activity layer.
    [[nodiscard]] sol::Node* layer() const;
    // The board's own timeline ("workingBg1" ...), the last animation it played.
    [[nodiscard]] sol::Timeline* boardTimeline(const std::string& board) const;
    [[nodiscard]] std::string boardAnimation(const std::string& board) const;
    [[nodiscard]] bool boardLooping(const std::string& board, const std::string& animation) const;
    // The finger is down; n moves one frame apart inside the node's box, alternately 8 points
    // right and left of its centre.
    void rub(const std::string& area, int n);
    void cancel();
    // Down on the tool, one move straight onto the target, up: the tool lands on that move.
    void dropOn(const std::string& tool, const std::string& target);

public:
    // Played through touches up to the moment the named tool is live (public so that tables
    // of cases can name them).
    void untilCleanerLive();     // patient one's tool 0, after the entering steps
    void untilMagnifierLive();   // the wound is clean
    void untilBonePointLive();   // the magnifier has looked, bone point 0 is live
    void untilPlasterLive();     // both breaks are joined
    void untilClothLive();       // the plaster is on, patient two is in
    void untilPluckerLive();     // the cloth was on his eye
    void untilThermometerLive(); // all eight pieces are out, patient three is in
    void untilColdClothLive();   // the thermometer has measured
    void untilTowelLive();       // the cold cloth has cooled her forehead
    void untilStethoscopeLive(); // the redness is rubbed away
    void untilMachineLive();     // the stethoscope has listened
};

// What the rules tests of every stage touch and listen for.
inline constexpr const char* kClick = "sounds/selection.mp3";
inline constexpr sol::Vec2 kAwayFromEveryTarget{760, 300};
inline constexpr sol::Vec2 kHome{900, 550};
inline constexpr sol::Vec2 kNext{900, 430};
inline constexpr float kFingerWide = 56; // the smallest side of anything a child must touch

using InjuriesRules = InjuriesFixture;

} // namespace lagovine::test
