/*
 * Turns an activity number into a pointer to its scene's createScene, so nothing is built until
 * the caller invokes the result.
 */
#include "game/app/Activities.h"

#include "game/activities/cleaning/GamePlaySceneCleaning.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/injuries/GamePlaySceneinjuries.h"
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

namespace lagovine {

SceneMaker activityScene(unsigned number) {
    // A negative int passed in wraps to a huge unsigned value and fails the upper bound, so the
    // cast below sees only 1 to 6.
    if (number < 1 || number > kActivityCount) return nullptr;
    // A switch rather than a list, so the order lives only in the enumeration.
    switch (static_cast<Activity>(number)) {
    case Activity::Cleaning:
        return &GamePlaySceneCleaning::createScene;
    case Activity::JuiceMaking:
        return &GamePlaySceneJuiceMaking::createScene;
    case Activity::Injuries:
        return &GamePlaySceneinjuries::createScene;
    case Activity::DressUp:
        return &GamePlaySceneDressUp::createScene;
    case Activity::NailSalon:
        return &GamePlaySceneNailSalon::createScene;
    case Activity::SunBathing:
        return &GamePlaySceneSunBathing::createScene;
    }
    // Reached only if kActivityCount grows without a matching case; the new number then yields
    // null.
    return nullptr;
}

} // namespace lagovine
