#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {

bool GamePlaySceneSunBathing::buildScene() {
    // Two copies of the back board's timeline: the background loop never stops, while the
    // visitors walk in and out on the other.
    backNode = boardIn(mainNode, "BackBg", "sunbathingBack.csb");
    backNode.timeline->play("BackAni", true);
    visitorTimeline = runBoardTimeline(backNode.node, "sunbathingBack.csb");
    dumbbellButton = sol::lookup(mainNode, "dumerButton");

    boy = characterIn(backNode.node, "Boy", "sunbathingBoy.csb");
    boyCap = bonePath(boy.node, {"MainBone", "BodyBone", "faceBone", "cap1_1"});
    girl1 = characterIn(backNode.node, "Girl1", "sunbathinggirl1.csb");
    girl2 = characterIn(backNode.node, "Girl2", "sunbathinggirl2.csb", 1);
    girl2Cap = bonePath(girl2.node, {"MainBone", "BodyBone", "faceBone", "HairBone", "cap"});

    itemTray = boardIn(mainNode, "itemBg", "sunbathingWorking.csb");
    // Picking an item ends the indicator; a release points at the item again after 0.5 s.
    // (The indicator's timeline is made by LoadButton, after this: see the entering sequence.)
    for (int i = 0; i < kItems; ++i)
        items[i] = {.node = sol::lookup(itemTray.node, numbered("item", i)),
                    .pickAnimation = numbered("Empty", i),
                    .indicator = numbered("itemindi", i),
                    .releaseDelay = 0.5};
    for (int i = 0; i < kTargets; ++i)
        targets[i] = sol::lookup(mainNode, numbered("dummyitem", i));
    selectedItem = 0;

    exGirl1 = sol::lookup(backNode.node, "ExGirl1");
    exGirl1Breathing = runBoardTimeline(exGirl1, "subbathExgirl1.csb");
    exGirl1Workout = runBoardTimeline(exGirl1, "subbathExgirl1.csb");
    exGirl1Breathing->play("Breathing", true);
    exGirl2 = sol::lookup(backNode.node, "ExGirl2");
    exGirl2Breathing = runBoardTimeline(exGirl2, "subbathExgirl2.csb");
    exGirl2Workout = runBoardTimeline(exGirl2, "subbathExgirl2.csb");
    exGirl2Breathing->play("Breathing", true);
    exBoy = sol::lookup(backNode.node, "ExBoy");
    exBoyBreathing = runBoardTimeline(exBoy, "subbathExBoy.csb");
    exBoyWorkout = runBoardTimeline(exBoy, "subbathExBoy.csb");
    exBoyBreathing->play("Breathing", true);
    dumbbellReady = false;
    exerciseTurn = 0;
    return true;
}

// The tray comes in, the children smile, the boy asks for his cap, then the cap is live.
void GamePlaySceneSunBathing::runEnteringSequence() {
    for (Tool& item : items)
        item.timeline = handPointerTimeline;
    runSteps({
        {1,
         [this] {
             itemTray.timeline->play("itemCome", false);
             boy.face->play("Exp0", true);
             girl1.face->play("Exp0", true);
             girl2.face->play("Exp0", true);
         }},
        {2,
         [this] {
             for (Tool& item : items)
                 item.home = item.node->position();
             mainTimeline->play("popUpcome0", false);
         }},
        {2, [this] { mainTimeline->play("popUpOut0", false); }},
        {1,
         [this] {
             handPointerTimeline->play("itemindi0", true);
             items[0].active = true;
         }},
    });
}

void GamePlaySceneSunBathing::cheer() {
    playRandomClip("sounds/pickingitemexp/", 6);
}

bool GamePlaySceneSunBathing::touchBegan(sol::Vec2 p) {
    // Items are asked first, so a touch that picks one up cannot also start a turn at the
    // dumbbell.
    if (itemTouchBegan(p)) return true;
    dumbbellTouchBegan(p);
    return true;
}

void GamePlaySceneSunBathing::touchMoved(sol::Vec2 p) {
    itemTouchMoved(p);
}

void GamePlaySceneSunBathing::touchEnded(sol::Vec2) {
    itemTouchEnded();
}

} // namespace lagovine
