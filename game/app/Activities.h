// The chain of the six activities: the one place their order is written. Everything that
// follows from an activity's place (the scene its next button leads to, what home stores under
// "HandPointerPosition", the reward popup's number and whether it closes the last activity)
// is worked out here from its number, so no scene knows its neighbours.
#pragma once

#include "engine/scene/Scene.h"

#include <memory>

namespace lagovine {

// The activities by their number in the chain, as the selection board, the reward popup and
// the stored hint count them.
enum class Activity : int { Cleaning = 1, JuiceMaking, Injuries, DressUp, NailSalon, SunBathing };

inline constexpr int kActivityCount = 6;

[[nodiscard]] constexpr int activityNumber(Activity a) {
    return static_cast<int>(a);
}

// The number of the activity after `number`, 0 after the last one (and for any number that is
// no activity's).
[[nodiscard]] constexpr int nextActivity(int number) {
    return number >= 1 && number < kActivityCount ? number + 1 : 0;
}

[[nodiscard]] constexpr bool isLastActivity(int number) {
    return number == kActivityCount;
}

// What leaving activity `number` for home stores under "HandPointerPosition": the place of
// the next activity counted from 0, so the board's hint points at the one after; 0 after the
// last.
[[nodiscard]] constexpr int handPointerAfter(int number) {
    const int next = nextActivity(number);
    return next ? next - 1 : 0;
}

using SceneMaker = std::unique_ptr<sol::Scene> (*)();

// The createScene of activity `number` (1 cleaning … 6 sun bathing), null for any other number.
[[nodiscard]] SceneMaker activityScene(unsigned number);

} // namespace lagovine
