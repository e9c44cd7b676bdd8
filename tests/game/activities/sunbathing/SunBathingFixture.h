// The whole game with the sun-bathing scene running first, and helpers that play the activity
// up to a moment through touches.
#pragma once

#include "tests/support/GameFixture.h"

#include <cstdint>
#include <string>

namespace sol {
class Timeline;
}

namespace lagovine::test {

class SunBathingFixture : public GameTest {
protected:
    void SetUp() override;

public:
    static constexpr int kItems = 6;
    // From an item's drop to the next item's indicator: the four steps' delays summed.
    static constexpr double kItemSteps[kItems - 1] = {6, 6, 7, 7, 6};
    static constexpr double kTowelSteps = 9; // from the towel's drop to the live dumbbell
    static constexpr double kTurn = 10.5;    // from a touch on the dumbbell to the next turn
    static constexpr double kLastTurn = 9.5; // from the third touch to the popup

    static std::string item(int i) { return "itemBg/item" + std::to_string(i); }
    static std::string target(int i) { return "dummyitem" + std::to_string(i % 3); }

    // The activity played through touches up to the moment item n is live (0 … 5), or the
    // dumbbell is live for the given turn (0 … 2).
    void untilItemLive(int n);
    void untilDumbbellLive(int turn);
    // Item i dragged from the tray onto its own child.
    void handOver(int i);
    void touchDumbbell() { tap(at("dumerButton")); }
    // Item i picked up and brought onto its child in one move, still held; the frame it was
    // taken in.
    uint64_t dropOn(int i);

    // Steps frames until the given time has passed for steps started by an event delivered
    // in frame eventFrame (that frame already counts for them).
    void waitFrom(uint64_t eventFrame, double seconds);
    uint64_t frame() const { return director_->frameCount(); }
    uint64_t entered = 0; // the frame the entering sequence was started in

    // The timeline of the node (in the order the scene ran them) and what it last played.
    sol::Timeline* timeline(const std::string& path, int index = 0) const;
    std::string playing(const std::string& path, int index = 0) const;
    // Sounds played from a folder of numbered clips ("sounds/itempicksound/", 0 … n - 1).
    int clipCount(const std::string& folder, int n) const;
    // The reward popup is up, in the running scene or in the one fading out.
    bool popupShown() const;
};

// What the rules tests of both halves touch, listen for and step by.
inline constexpr const char* kClick = "sounds/selection.mp3";
inline constexpr const char* kCheer = "sounds/pickingitemexp/";
inline constexpr double kFrame = 1.0 / 30;

using SunBathingRules = SunBathingFixture;

} // namespace lagovine::test
