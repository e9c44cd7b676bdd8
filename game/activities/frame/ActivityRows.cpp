/*
 * Keeps one constant row of settings for each activity and hands a row out by activity. The lookup
 * goes by position instead of searching, so a row's place in the table has to match its activity's
 * number. A compile-time check walks the table and stops the build when the count or the order is
 * off, which is what lets the lookup index directly. The rows are static, so a returned reference
 * stays valid for the whole run.
 */
#include "game/activities/frame/ActivityConfig.h"

#include <cassert>
#include <iterator>

namespace lagovine {
namespace {

// A field that a row leaves out, such as the hand of the juice row, takes ActivityConfig's own
// default.
constexpr ActivityConfig kRows[] = {
    {.activity = Activity::Cleaning,
     .className = "GamePlaySceneCleaning",
     .rootFile = "Cleaning.csb",
     .startSound = "sounds/cleaningstart.mp3",
     .firstDelay = 3,
     .nextPosition = {35, 440},
     .homePosition = {40, 560},
     .soundPosition = {40, 500},
     .hand = {.child = "HandPointer", .file = "HandPointer.csb", .loop = "HandPointerAni"}},
    {.activity = Activity::JuiceMaking,
     .className = "GamePlaySceneJuiceMaking",
     .rootFile = "JuiceMaking.csb",
     .startSound = "sounds/smoothmakingstart.mp3",
     .firstDelay = 2,
     .nextPosition = {160, 30},
     .homePosition = {40, 30},
     .soundPosition = {100, 30}},
    {.activity = Activity::Injuries,
     .className = "GamePlaySceneinjuries",
     .rootFile = "injuries.csb",
     .startSound = "sounds/injuriesstart.mp3",
     .firstDelay = 2,
     .nextPosition = {900, 430},
     .homePosition = {900, 550},
     .soundPosition = {900, 490}},
    {.activity = Activity::DressUp,
     .className = "GamePlaySceneDressUp",
     .rootFile = "DressUP.csb",
     .startSound = "sounds/Dressstart.mp3",
     .firstDelay = 1.5,
     .nextPosition = {220, 550},
     .homePosition = {40, 550},
     .soundPosition = {100, 550},
     .frameEmitters = false},
    {.activity = Activity::NailSalon,
     .className = "GamePlaySceneNailSalon",
     .rootFile = "NailSalon.csb",
     .startSound = "sounds/NailSalonstart.mp3",
     .firstDelay = 1,
     .nextPosition = {160, 550},
     .homePosition = {40, 550},
     .soundPosition = {100, 550},
     .hand = {.child = "Handpointer", .file = "NailSalonHandPointer.csb"},
     .nextGated = true},
    {.activity = Activity::SunBathing,
     .className = "GamePlaySceneSunBathing",
     .rootFile = "sunbathing.csb",
     .startSound = "sounds/sunbathingstart.mp3",
     .firstDelay = 1,
     .nextPosition = {210, 550},
     .homePosition = {800, 40},
     .soundPosition = {880, 40},
     .hand = {.child = "Handpointer", .file = "subbathingitemIndi.csb"},
     .interstitial = false},
};

constexpr bool rowsInChainOrder() {
    // Compared first, so the loop below can't read past the end of a table that is too short.
    if (std::size(kRows) != kActivityCount) return false;
    for (int i = 0; i < kActivityCount; ++i)
        if (activityNumber(kRows[i].activity) != i + 1) return false;
    return true;
}
static_assert(rowsInChainOrder(), "one row per activity, in the order of the chain");

} // namespace

const ActivityConfig& activityRow(Activity a) {
    const int n = activityNumber(a);
    assert(n >= 1 && n <= kActivityCount);
    // Numbers start at 1 and indices at 0: Injuries is number 3 and sits at index 2.
    return kRows[n - 1];
}

} // namespace lagovine
