#include "game/app/Activities.h"

#include "game/activities/cleaning/GamePlaySceneCleaning.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/injuries/GamePlaySceneinjuries.h"
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

#include <iterator>

namespace lagovine {

SceneMaker activityScene(unsigned number) {
    static constexpr SceneMaker kInOrder[] = {
        &GamePlaySceneCleaning::createScene,  &GamePlaySceneJuiceMaking::createScene,
        &GamePlaySceneinjuries::createScene,  &GamePlaySceneDressUp::createScene,
        &GamePlaySceneNailSalon::createScene, &GamePlaySceneSunBathing::createScene,
    };
    if (number < 1 || number > std::size(kInOrder)) return nullptr;
    return kInOrder[number - 1];
}

} // namespace lagovine
