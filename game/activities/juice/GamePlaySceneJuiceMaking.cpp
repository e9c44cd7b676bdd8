/*
 * Builds the juice stand from the node tree, plays the opening and hands touches on to the stage
 * methods. buildScene() has to come first, because the opening and the touch handlers use the node
 * and timeline pointers it fills. No stage number is kept: progress lives in live flags that
 * touchBegan() tests and that the timed steps of the stage methods set one after another. The
 * opening's last step sets the first of them, on fruit 0.
 */
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {

std::unique_ptr<sol::Scene> GamePlaySceneJuiceMaking::createScene() {
    return createActivityScene<GamePlaySceneJuiceMaking>("GamePlaySceneJuiceMaking");
}

std::unique_ptr<GamePlaySceneJuiceMaking>
GamePlaySceneJuiceMaking::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneJuiceMaking>(world);
}

bool GamePlaySceneJuiceMaking::buildScene() {
    backBg = sol::lookup(mainNode, "BackBg");
    backTimeline = runBoardTimeline(backBg, "juiceMakingBack.csb");
    backTimeline->play("BackAni", true);

    characterBg = sol::lookup(backBg, "CharacterBg");
    characterTimeline = runBoardTimeline(characterBg, "jucieMakingCharacterBg.csb");
    boy = sol::lookup(characterBg, "Boy");
    boyTimelineA = runBoardTimeline(boy, "JucieMakingBoy.csb");
    boyTimelineB = runBoardTimeline(boy, "JucieMakingBoy.csb");
    boyTimelineA->play("Breathing", true);
    for (int n = 1; n <= 2; ++n) {
        const std::string file = numbered("JucieMakinggirl", n) + ".csb";
        girls[n - 1] = sol::lookup(characterBg, numbered("Girl", n));
        girlTimelineA[n - 1] = runBoardTimeline(girls[n - 1], file);
        girlTimelineB[n - 1] = runBoardTimeline(girls[n - 1], file);
        girlTimelineA[n - 1]->play("Breathing", true);
    }

    // The boards are all built up front because one stage reaches into the next: serveTap() in
    // stage 1 plays working2Timeline and sets counter2Items[0].active.
    buildJuiceBoard();
    buildCuttingBoard();
    buildIceCreamBoard();
    return true;
}

void GamePlaySceneJuiceMaking::runEnteringSequence() {
    girlTimelineB[0]->play("MainAni", true); // the first girl swims while the second is served
    // The waits add up, each counted from the step before: after firstDelay the popup comes 1 s
    // later, leaves at 3 s, and fruit 0 goes live at 4 s.
    runSteps({
        {config().firstDelay, [this] { characterTimeline->play("GirlCome", false); }},
        {1, [this] { characterTimeline->play("PopUpCome", false); }},
        {2,
         [this] {
             characterTimeline->play("PopUpOut", false);
             playEffect("sounds/one-juice.mp3", false);
         }},
        {1,
         [this] {
             playEffect("sounds/one-juice.mp3", false);
             working1Timeline->play("itemAni0", true);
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
    // The cone's node takes two different taps. counter3Tap(4) sends it to the fridge and clears
    // its active flag; eatReady, set by the last step of fridgeTap(), then opens the same box for
    // eating.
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
