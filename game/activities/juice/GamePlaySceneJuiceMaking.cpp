/*
 * Builds the pool scene with its customers and three counter boards, plays the opening and passes
 * touches on to the stages. The opening makes only the first fruit live; from there each stage's
 * timed steps switch on the next item, and the last steps of stages 1 and 2 reach into the
 * following board. A new touch is matched against the live flags, while moves and releases go to
 * all three stages, which act on the item being dragged.
 */
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {

bool GamePlaySceneJuiceMaking::buildScene() {
    // The character board is looked up inside the back board, and the customers inside the
    // character board, so the order of these calls matters.
    backBg = boardIn(mainNode, "BackBg", "juiceMakingBack.csb");
    backBg.timeline->play("BackAni", true);

    characterBg = boardIn(backBg.node, "CharacterBg", "jucieMakingCharacterBg.csb");
    boy = characterIn(characterBg.node, "Boy", "JucieMakingBoy.csb");
    for (int n = 1; n <= 2; ++n) {
        const std::string file = numbered("JucieMakinggirl", n) + ".csb";
        girls[n - 1] = characterIn(characterBg.node, numbered("Girl", n), file);
    }

    // All three boards are built up front because one stage starts the animation of the next one's
    // board.
    buildJuiceBoard();
    buildCuttingBoard();
    buildIceCreamBoard();
    return true;
}

// The first fruit goes live 1 + 2 + 1 = 4 s after the girl starts to come in.
void GamePlaySceneJuiceMaking::runEnteringSequence() {
    girls[0].face->play("MainAni", true); // the first girl swims while the second is served
    runSteps({
        {config().firstDelay, [this] { characterBg.timeline->play("GirlCome", false); }},
        {1, [this] { characterBg.timeline->play("PopUpCome", false); }},
        {2,
         [this] {
             characterBg.timeline->play("PopUpOut", false);
             playEffect("sounds/one-juice.mp3", false);
         }},
        {1,
         [this] {
             playEffect("sounds/one-juice.mp3", false);
             working1Bg.timeline->play("itemAni0", true);
             fruits[0].active = true;
         }},
    });
}

void GamePlaySceneJuiceMaking::cheer() {
    playRandomClip("sounds/NailSalonExp/", 7);
}

// The order of the tests decides what a touch reaches. Most taps let the later tests run
// too; the picks of draggable items end the handler.
bool GamePlaySceneJuiceMaking::touchBegan(sol::Vec2 p) {
    for (int i = 0; i < 5; ++i)
        if (fruits[i].canPick(p) && fruitTap(i)) return true;
    if (machineReady && boxHas(machineDown, p)) makerTap();
    for (int j = 0; j < 3; ++j)
        if (garnishActive[j] && boxHas(garnishes[j], p)) garnishTap(j);
    if (glassReady && boxHas(glass, p)) serveTap();
    for (int j = 0; j < 6; ++j)
        if (counter2Items[j].canPick(p) && counter2Tap(j)) return true;
    for (int j = 0; j < 5; ++j)
        if (counter3Items[j].canPick(p) && counter3Tap(j)) return true;
    // The cone's box also serves fridgeTap, in the loop above. One touch can't do both, as
    // eatReady is set only 3.5 + 2.5 + 2 = 8 s after that tap.
    if (eatReady && boxHas(counter3Items[4].node, p)) eatingTap();
    return true;
}

void GamePlaySceneJuiceMaking::touchMoved(sol::Vec2 p) {
    juiceTouchMoved(p);
    cuttingTouchMoved(p);
    iceCreamTouchMoved(p);
}

void GamePlaySceneJuiceMaking::touchEnded(sol::Vec2) {
    juiceTouchEnded();
    cuttingTouchEnded();
    iceCreamTouchEnded();
}

} // namespace lagovine
