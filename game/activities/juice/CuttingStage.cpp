// Stage 2, a fruit cream for "Girl1": the knife tapped three times, the cream and the sugar
// dragged into the bowl, the mixing tapped, then two feedings. The last one brings the boy.
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {
namespace {
// The values index counter2Items and also number the board's child nodes, so kBowl (4) stands for
// "item4". Reordering them would break both uses.
enum Counter2Item { kKnife, kCream, kSugar, kMixing, kBowl, kSecondFeeding };
// Cuts count from 0, so the third tap is the one that finds cutCount at 2.
constexpr int kLastCut = 2;
// Where the cream and the sugar go back to when let go before the bowl.
constexpr sol::Vec2 kCreamReturn{584.08f, 183.56f};
constexpr sol::Vec2 kSugarReturn{819.4f, 188.43f};
} // namespace

// Runs while the scene is being built, well before the stage opens, because serveTap in stage 1
// plays this board's timeline and makes the knife live.
void GamePlaySceneJuiceMaking::buildCuttingBoard() {
    working2Bg = boardIn(mainNode, "Working2Bg", "jucieMakingWorkingGirl2.csb");
    // Each item is assigned a whole new Tool, so fields not named here fall back to their
    // defaults. The settings below have to come after this loop or they would be wiped.
    for (int j = 0; j < 6; ++j)
        counter2Items[j] = {.node = sol::lookup(working2Bg.node, numbered("item", j)),
                            .timeline = working2Bg.timeline};
    // Only the two dragged items need a home, a pick animation and a hint to restart; the other
    // four are just tapped.
    counter2Items[kCream].home = kCreamReturn;
    counter2Items[kCream].pickFrame = 1000;
    counter2Items[kCream].pickAnimation = "Emty1";
    counter2Items[kCream].indicator = "itemAni1";
    counter2Items[kSugar].home = kSugarReturn;
    counter2Items[kSugar].pickFrame = 1210;
    counter2Items[kSugar].pickAnimation = "Emty2";
    counter2Items[kSugar].indicator = "itemAni2";
    cutCount = 0;
}

// Returns true just for the two items that are picked up. After a tap touchBegan goes on to its
// later tests with the same touch, which can't set off the next step too, because that item only
// becomes live in a timed step seconds later.
bool GamePlaySceneJuiceMaking::counter2Tap(int j) {
    switch (j) {
    case kKnife:
        knifeTap();
        return false;
    case kCream:
    case kSugar:
        pickUp(counter2Items[j]);
        return true;
    case kMixing:
        mixingTap();
        return false;
    case kBowl:
        firstFeeding();
        return false;
    case kSecondFeeding:
        secondFeeding();
        return false;
    default:
        return false;
    }
}

// One cut per tap, with cutCount choosing the clips. The first tap plays kniefCutting0 and
// Remove0, then raises the count to 1, loops kniefAni1 and makes the knife live again, 0.5 + 2.5 +
// 1 + 1.5 = 5.5 s after the tap.
void GamePlaySceneJuiceMaking::knifeTap() {
    click();
    working2Bg.timeline->stop();
    working2Bg.timeline->play(numbered("kniefCutting", cutCount), false);
    // The knife stays dead until the steps are through. A second tap in between would start
    // another chain on the same cutCount, and the two chains would raise it twice.
    counter2Items[kKnife].active = false;
    runSteps({
        {0.5, [this] { playEffect("sounds/selection.mp3", true); }}, // the chopping
        {2.5, [this] { stopAllEffect(); }},
        {1, [this] { working2Bg.timeline->play(numbered("Remove", cutCount), false); }},
        {1.5,
         [this] {
             // On the third cut the count stays at 2 and the knife stays dead. The cream takes
             // over as the live item 2 + 1 = 3 s later.
             if (cutCount == kLastCut) {
                 celebrate();
                 runSteps({
                     {2, [this] { working2Bg.timeline->play("otheritemCome", false); }},
                     {1,
                      [this] {
                          working2Bg.timeline->play("itemAni1", true);
                          counter2Items[kCream].active = true;
                      }},
                 });
                 return;
             }
             // Raised only after "Remove" has played, since that step reads cutCount when it runs
             // and must see the same number as the cut.
             ++cutCount;
             working2Bg.timeline->play(numbered("kniefAni", cutCount), true);
             counter2Items[kKnife].active = true;
         }},
    });
}

// Called for moves in the other stages too, so nothing happens unless the cream or the sugar is
// being dragged. A drop in the bowl starts the steps that make the following item live: the sugar
// 4 s after the cream, the mixing 4.5 s after the sugar.
void GamePlaySceneJuiceMaking::cuttingTouchMoved(sol::Vec2 p) {
    Tool& cream = counter2Items[kCream];
    if (cream.dragging) {
        cream.follow(p);
        // The bowl's node is the drop target here while its own active flag is still off. That
        // flag matters only later, when mixingTap turns the bowl into something to tap.
        if (cream.reaches(counter2Items[kBowl].node, p)) {
            cream.land();
            working2Bg.timeline->play("CreamDropping", false);
            runSteps({
                {0.5, [this] { playEffect("sounds/oil-drop.mp3", true); }},
                {2.5, [this] { stopAllEffect(); }},
                {1,
                 [this] {
                     working2Bg.timeline->play("itemAni2", true);
                     counter2Items[kSugar].active = true;
                 }},
            });
        }
    }
    Tool& sugar = counter2Items[kSugar];
    if (sugar.dragging) {
        sugar.follow(p);
        if (sugar.reaches(counter2Items[kBowl].node, p)) {
            sugar.land();
            working2Bg.timeline->play("SuagrDrop", false);
            runSteps({
                {0.5, [this] { playEffect("sounds/oil-drop.mp3", true); }},
                {2, [this] { stopAllEffect(); }},
                {1, [this] { working2Bg.timeline->play("Removeotheritem", false); }},
                {1,
                 [this] {
                     working2Bg.timeline->play("itemAni3", true);
                     counter2Items[kMixing].active = true;
                 }},
            });
        }
    }
}

// Let go before the bowl: back at its place at once and still live; the scene is not made
// busy, unlike the other stages. So the item can be taken again before its hint restarts:
// the hint then waits for the next let-go, or it would cut the pour short and leave the item
// hanging over the bowl.
void GamePlaySceneJuiceMaking::cuttingTouchEnded() {
    for (int j : {kCream, kSugar}) {
        Tool& item = counter2Items[j];
        if (!item.dragging) continue;
        item.dragging = false;
        item.goHome();
        // The step captures the index and looks at the flags when it runs, 0.3 s after the let-go,
        // so it sees a pick made in the meantime.
        runSteps({{0.3, [this, j] {
                       const Tool& again = counter2Items[j];
                       if (again.active && !again.dragging)
                           working2Bg.timeline->play(again.indicator, true);
                   }}});
    }
}

void GamePlaySceneJuiceMaking::mixingTap() {
    click();
    working2Bg.timeline->restartAt(1460, "MixingCream");
    counter2Items[kMixing].active = false;
    runSteps({
        {3,
         [this] {
             stopAllEffect();
             celebrate();
         }},
        {2,
         [this] {
             working2Bg.timeline->play("Handindi0", true);
             counter2Items[kBowl].active = true;
         }},
    });
}

// The bowl is tapped for this feeding, but the second one hangs on an item of its own, so each has
// its own live flag. Girl1 goes from OpenMouth to Eating and back to looped Breathing, and the
// second feeding opens after 1 + 2 + 2 = 5 s.
void GamePlaySceneJuiceMaking::firstFeeding() {
    click();
    working2Bg.timeline->restartAt(1630, "Eating0");
    girls[0].body->stop();
    girls[0].body->play("OpenMouth", false);
    counter2Items[kBowl].active = false;
    runSteps({
        {1, [this] { playEffect("sounds/eat1.mp3", false); }},
        {2, [this] { girls[0].body->play("Eating", false); }},
        {2,
         [this] {
             cheer();
             girls[0].body->play("Breathing", true);
             working2Bg.timeline->play("Handindi1", true);
             counter2Items[kSecondFeeding].active = true;
         }},
    });
}

// Ends the stage and opens the next: the boy comes in, his popup comes and goes, board 3 slides
// in, and its item 0 goes live 12.5 s after the tap. That last step is the only place where stage
// 3 is started.
void GamePlaySceneJuiceMaking::secondFeeding() {
    click();
    working2Bg.timeline->restartAt(1760, "Eating1");
    girls[0].body->stop();
    girls[0].body->play("OpenMouth", false);
    counter2Items[kSecondFeeding].active = false;
    runSteps({
        {1, [this] { playEffect("sounds/eat1.mp3", false); }},
        {2,
         [this] {
             girls[0].body->play("Eating", false);
             celebrate();
             cheer();
         }},
        {2, [this] { working2Bg.timeline->play("RemoveItemlast", false); }},
        {2,
         [this] {
             // The boy gets rank 1 and his popup rank 2, so the popup ranks above him. Girl1 still
             // has the 2 that serveTap gave her.
             boy.node->setLocalZOrder(1);
             sol::lookup(characterBg.node, "pop2")->setLocalZOrder(2);
             characterBg.timeline->play("BoyCome", false);
         }},
        {1, [this] { characterBg.timeline->play("PopUpCome2", false); }},
        {2,
         [this] {
             characterBg.timeline->play("PopUpOut2", false);
             playEffect("sounds/one-ice-cream.mp3", false);
         }},
        {1, [this] { working3Bg.timeline->play("itemCome", false); }},
        {1.5,
         [this] {
             working3Bg.timeline->play("itemAni0", true);
             counter3Items[0].active = true;
         }},
    });
}

} // namespace lagovine
