#include "game/activities/injuries/GamePlaySceneinjuries.h"

#include "engine/timeline/NodeFile.h"

namespace lagovine {

bool GamePlaySceneinjuries::buildScene() {
    backBg = boardIn(mainNode, "BackBg", "injuriesBack.csb");
    backBg.timeline->play("BackAni", true);
    buildLegBoard();
    buildEyeBoard();
    buildCheckBoard();
    return true;
}

void GamePlaySceneinjuries::firstStep() {
    workingBg1.timeline->play("GirlCome", false);
    runSteps({{1.5, [this] {
                   workingBg1.timeline->play("itemAni0", true);
                   legTools[0].active = true;
               }}});
}

void GamePlaySceneinjuries::cheer() {
    playRandomClip("sounds/NailSalonExp/", 7);
}

// Only one tool is live at a time, so the order matters only for the bone points: a tap there
// does not end the touch.
bool GamePlaySceneinjuries::touchBegan(sol::Vec2 p) {
    if (legToolTouchBegan(p)) return true;
    // Gets the touch from touchGL() instead of p, because the bone points are tested in the
    // picture's own space.
    bonePointTouchBegan(touchGL());
    if (eyeToolTouchBegan(p)) return true;
    if (checkToolTouchBegan(p)) return true;
    return true;
}

void GamePlaySceneinjuries::touchMoved(sol::Vec2 p) {
    legToolTouchMoved(p);
    eyeToolTouchMoved(p);
    checkToolTouchMoved(p);
}

void GamePlaySceneinjuries::touchEnded(sol::Vec2) {
    legToolTouchEnded();
    eyeToolTouchEnded();
    checkToolTouchEnded();
}

} // namespace lagovine
