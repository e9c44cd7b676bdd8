/*
 * Sets up the pool scene, then lets timed steps make its items and the dumbbell live one after
 * another. buildScene fills the node and timeline pointers that the entering sequence and both
 * halves work on, so it has to run first. The entering sequence gives the items what they still
 * lack, their pointer timeline and home, and makes item 0 live. From there an accepted item
 * enables the next, and the last one leads on to the dumbbell.
 */
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {

GamePlaySceneSunBathing::GamePlaySceneSunBathing()
    : ActivityFrame(activityRow(Activity::SunBathing)) {}

std::unique_ptr<sol::Scene> GamePlaySceneSunBathing::createScene() {
    return createActivityScene<GamePlaySceneSunBathing>("GamePlaySceneSunBathing");
}

std::unique_ptr<GamePlaySceneSunBathing> GamePlaySceneSunBathing::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneSunBathing>(world);
}

bool GamePlaySceneSunBathing::buildScene() {
    // Two copies of the back board's timeline: the background loop never stops, while the
    // visitors walk in and out on the other.
    backNode = sol::lookup(mainNode, "BackBg");
    backTimeline = runBoardTimeline(backNode, "sunbathingBack.csb");
    backTimeline->play("BackAni", true);
    visitorTimeline = runBoardTimeline(backNode, "sunbathingBack.csb");
    dumbbellButton = sol::lookup(mainNode, "dumerButton");

    boy = sol::lookup(backNode, "Boy");
    boyBreathing = runBoardTimeline(boy, "sunbathingBoy.csb");
    // A second timeline on the same board lets the face change while the breathing loop plays on;
    // item 3 uses it to open his mouth.
    boyFace = runBoardTimeline(boy, "sunbathingBoy.csb");
    boyBreathing->play("Breathing", true);
    // acceptItem shows this cap when item 0 lands, and girl2Cap when item 4 does.
    boyCap = bonePath(boy, {"MainBone", "BodyBone", "faceBone", "cap1_1"});
    girl1 = sol::lookup(backNode, "Girl1");
    girl1Breathing = runBoardTimeline(girl1, "sunbathinggirl1.csb");
    girl1Face = runBoardTimeline(girl1, "sunbathinggirl1.csb");
    girl1Breathing->play("Breathing", true);
    girl2 = sol::lookup(backNode, "Girl2");
    girl2Breathing = runBoardTimeline(girl2, "sunbathinggirl2.csb", 1);
    girl2Face = runBoardTimeline(girl2, "sunbathinggirl2.csb", 1);
    girl2Breathing->play("Breathing", true);
    girl2Cap = bonePath(girl2, {"MainBone", "BodyBone", "faceBone", "HairBone", "cap"});

    itemTray = sol::lookup(mainNode, "itemBg");
    itemTimeline = runBoardTimeline(itemTray, "sunbathingWorking.csb");
    // Picking an item ends the indicator; a release points at the item again after 0.5 s.
    // (The indicator's timeline is made by LoadButton, after this: see the entering sequence.)
    for (int i = 0; i < kItems; ++i)
        items[i] = {.node = sol::lookup(itemTray, numbered("item", i)),
                    .pickAnimation = numbered("Empty", i),
                    .indicator = numbered("itemindi", i),
                    .releaseDelay = 0.5};
    // An item finds its target by i % kTargets, so item 4 belongs to target 1.
    for (int i = 0; i < kTargets; ++i)
        targets[i] = sol::lookup(mainNode, numbered("dummyitem", i));
    // A touch's end hands items[selectedItem] to jumpBack even if nothing was picked up, so the
    // index must be valid from the start.
    selectedItem = 0;

    exGirl1 = sol::lookup(backNode, "ExGirl1");
    exGirl1Breathing = runBoardTimeline(exGirl1, "subbathExgirl1.csb");
    exGirl1Workout = runBoardTimeline(exGirl1, "subbathExgirl1.csb");
    exGirl1Breathing->play("Breathing", true);
    exGirl2 = sol::lookup(backNode, "ExGirl2");
    exGirl2Breathing = runBoardTimeline(exGirl2, "subbathExgirl2.csb");
    exGirl2Workout = runBoardTimeline(exGirl2, "subbathExgirl2.csb");
    exGirl2Breathing->play("Breathing", true);
    exBoy = sol::lookup(backNode, "ExBoy");
    exBoyBreathing = runBoardTimeline(exBoy, "subbathExBoy.csb");
    exBoyWorkout = runBoardTimeline(exBoy, "subbathExBoy.csb");
    exBoyBreathing->play("Breathing", true);
    // Stays false until the towel's last timed step, which keeps the dumbbell deaf to touches
    // during the first half.
    dumbbellReady = false;
    exerciseTurn = 0;
    return true;
}

// The tray comes in, the children smile, the boy asks for his cap, then the cap is live.
void GamePlaySceneSunBathing::runEnteringSequence() {
    for (Tool& item : items)
        item.timeline = handPointerTimeline;
    // Each delay counts from the step before, so item 0 goes live 1 + 2 + 2 + 1 = 6 s after the
    // start.
    runSteps({
        {1,
         [this] {
             itemTimeline->play("itemCome", false);
             boyFace->play("Exp0", true);
             girl1Face->play("Exp0", true);
             girl2Face->play("Exp0", true);
         }},
        {2,
         [this] {
             // Homes are read 2 s after the tray's entrance starts, not in buildScene, because
             // acceptItem puts a used item back at this place.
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
