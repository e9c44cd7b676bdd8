// Stage 3, an ice cream for "Boy": the strawberries and the milk dragged into the machine's
// funnel, the sugar tapped, the machine run, the cone filled and put in the fridge, and the
// ice cream eaten. Then the reward popup opens, once.
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {
namespace {
// Items 0 and 1 share their branches and go by number. The values index counter3Items, and the
// first two also kCounter3Frames; the cone has no entry there, so fridgeTap gives its frame
// itself.
enum Counter3Item { kSugar = 2, kMachine = 3, kCone = 4 };
// The frames the picks and taps of items 0 to 3 restart the board at.
constexpr int kCounter3Frames[4] = {610, 0, 0, 0};
} // namespace

// Homes are read from the nodes here, so this must run before any drag has moved them. Only items
// 0 and 1 get pick settings, for example "Empty1" and "itemAni1" for item 1, because the others
// are tapped.
void GamePlaySceneJuiceMaking::buildIceCreamBoard() {
    working3Bg = boardIn(mainNode, "Working3Bg", "jucieMakingWorkingGirl3.csb");
    counter3Target = sol::lookup(working3Bg.node, "dummy");
    for (int j = 0; j < 5; ++j) {
        sol::Node* item = sol::lookup(working3Bg.node, numbered("item", j));
        counter3Items[j] = {
            .node = item, .home = item->position(), .timeline = working3Bg.timeline};
    }
    for (int j = 0; j < 2; ++j) {
        counter3Items[j].pickFrame = kCounter3Frames[j];
        counter3Items[j].pickAnimation = numbered("Empty", j);
        counter3Items[j].indicator = numbered("itemAni", j);
        counter3Items[j].hideOnRelease = true;
    }
    selectedCounter3Item = 0;
    eatReady = false;
}

bool GamePlaySceneJuiceMaking::counter3Tap(int j) {
    switch (j) {
    case 0:
    case 1:
        pickUp(counter3Items[j]);
        // With hideOnRelease set, an earlier let-go may have left the item hidden, so it is shown
        // again under the finger.
        counter3Items[j].node->setVisible(true);
        // The move and release handlers look at this one item only, so it has to be set with each
        // pick.
        selectedCounter3Item = j;
        return true;
    case kSugar:
        sugarTap();
        return false;
    case kMachine:
        machineTap();
        return false;
    case kCone:
        fridgeTap();
        return false;
    default:
        return false;
    }
}

// Follows the picked item until it reaches the funnel. Item 0 then makes item 1 live after 1.5 s;
// item 1 makes the sugar live after 1.5 + 2 = 3.5 s.
void GamePlaySceneJuiceMaking::iceCreamTouchMoved(sol::Vec2 p) {
    const int j = selectedCounter3Item;
    Tool& item = counter3Items[j];
    if (!item.dragging) return;
    item.follow(p);
    if (!item.reaches(counter3Target, p)) return;
    item.land();
    working3Bg.timeline->play(numbered("itemDrop", j), false);
    playEffect("sounds/selectiondrop.mp3", false);
    if (j == 0) {
        runSteps({{1.5, [this] {
                       working3Bg.timeline->play("itemAni1", true);
                       // Item 1 becomes live only here, which fixes the order: it can't be dragged
                       // before item 0 has landed.
                       counter3Items[1].active = true;
                   }}});
    } else {
        runSteps({{1.5, [this] { celebrate(); }}, {2, [this] {
                                                       working3Bg.timeline->play("itemAni2", true);
                                                       counter3Items[kSugar].active = true;
                                                   }}});
    }
}

void GamePlaySceneJuiceMaking::iceCreamTouchEnded() {
    jumpBack(counter3Items[selectedCounter3Item]);
}

// The live flag goes off at once, so a repeated tap can't restart the board halfway. The machine
// opens 1 + 2 + 1.5 + 2 = 6.5 s later.
void GamePlaySceneJuiceMaking::sugarTap() {
    click();
    working3Bg.timeline->restartAt(kCounter3Frames[kSugar], "SugarDrop");
    counter3Items[kSugar].active = false;
    runSteps({
        {1, [this] { playEffect("sounds/oil-drop.mp3", false); }},
        {2, [this] { playEffect("sounds/put-in-maker.mp3", false); }},
        {1.5, [this] { celebrate(); }},
        {2,
         [this] {
             working3Bg.timeline->play("Machineindi", true);
             counter3Items[kMachine].active = true;
         }},
    });
}

// The grinding sound is cut after 2 s by stopAllEffect. The used items are then cleared away
// before the cone goes live, 2 + 2 + 3 = 7 s after the tap.
void GamePlaySceneJuiceMaking::machineTap() {
    click();
    working3Bg.timeline->restartAt(kCounter3Frames[kMachine], "MachineRun");
    playEffect("sounds/grander.mp3", false);
    counter3Items[kMachine].active = false;
    runSteps({
        {2,
         [this] {
             stopAllEffect();
             celebrate();
         }},
        {2, [this] { working3Bg.timeline->play("Removeitem", false); }},
        {3,
         [this] {
             working3Bg.timeline->play("itemAni3", true);
             counter3Items[kCone].active = true;
         }},
    });
}

void GamePlaySceneJuiceMaking::fridgeTap() {
    click();
    working3Bg.timeline->restartAt(800, "ConMoveinFredge");
    counter3Items[kCone].active = false;
    runSteps({
        {3.5, [this] { stopAllEffect(); }},
        {2.5, [this] { celebrate(); }},
        {2,
         [this] {
             working3Bg.timeline->play("conAni", true);
             // A flag apart from the cone's active, because the cone's node takes two different
             // taps: the active flag leads to the fridge, this one to the eating.
             eatReady = true;
         }},
    });
}

// eatReady is set only by fridgeTap, and the cone it needs is made live only by machineTap.
// Clearing it here therefore closes the chain, and showLevelUp is reached once, 0.5 + 1 + 2 + 2 =
// 5.5 s after the tap.
void GamePlaySceneJuiceMaking::eatingTap() {
    working3Bg.timeline->restartAt(1120, "ConEating");
    boy.body->stop();
    boy.body->play("OpenMouth", false);
    eatReady = false;
    runSteps({
        {0.5, [this] { playEffect("sounds/eat1.mp3", false); }},
        {1, [this] { boy.body->play("Eating", false); }},
        {2,
         [this] {
             cheer();
             boy.body->play("Breathing", true);
             celebrate();
         }},
        {2, [this] { showLevelUp(); }},
    });
}

} // namespace lagovine
