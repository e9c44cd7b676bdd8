// Stage 1, a juice for "Girl2": the orange and the strawberry dragged into the maker, the
// sugar tapped in, the water and the milk dragged to it, the maker run, the glass filled, the
// three garnishes put on in any order, and the glass served. Serving hands over to stage 2.
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"

#include "engine/actions/Action.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {
namespace {
// Index of the one item in fruits that is tapped instead of dragged.
constexpr int kSugar = 2;
// The frame each fruit's pick restarts the board at.
constexpr int kFruitFrames[5] = {70, 210, 340, 560, 780};
// All three garnishes fly to this one point; each is then swapped for its own topping on the
// glass.
constexpr sol::Vec2 kOnTheGlass{599, 277};
} // namespace

// Keeps each fruit's built position as its home, so it has to run before anything is dragged.
void GamePlaySceneJuiceMaking::buildJuiceBoard() {
    working1Bg = boardIn(mainNode, "Working1Bg", "jucieMakingWorkingGirl1.csb");
    machineDown = sol::lookup(working1Bg.node, "machinedown");
    dropZone = sol::lookup(working1Bg.node, "dummy");
    glass = sol::lookup(working1Bg.node, "glass");
    for (int i = 0; i < 5; ++i) {
        sol::Node* fruit = sol::lookup(working1Bg.node, numbered("fruit", i));
        // The sugar gets pick settings too, but fruitTap handles it before pickUp, so it uses just
        // its frame from the table.
        fruits[i] = {.node = fruit,
                     .home = fruit->position(),
                     .timeline = working1Bg.timeline,
                     .pickFrame = kFruitFrames[i],
                     .pickAnimation = numbered("Empty", i),
                     .indicator = numbered("itemAni", i)};
    }
    for (int j = 0; j < 3; ++j) {
        garnishes[j] = sol::lookup(working1Bg.node, numbered("glassitem", j));
        // Looked up inside the glass rather than the board: garnish 0 is "glassitem0" on the board
        // and its topping is "item0" in the glass.
        glassToppings[j] = sol::lookup(glass, numbered("item", j));
    }
}

// The sugar is handled on the spot and makes the water live after 1 + 2 + 1.5 = 4.5 s. The other
// four are only picked up here; their effect comes from fruitDrop once they reach the maker.
bool GamePlaySceneJuiceMaking::fruitTap(int i) {
    if (i == kSugar) {
        click();
        working1Bg.timeline->restartAt(kFruitFrames[kSugar], "SugarDropinJug");
        fruits[kSugar].active = false;
        runSteps({
            {1, [this] { playEffect("sounds/put-in-maker.mp3", false); }},
            {2, [this] { playEffect("sounds/put-in-maker.mp3", false); }},
            {1.5,
             [this] {
                 working1Bg.timeline->play("itemAni3", true);
                 fruits[3].active = true;
             }},
        });
        return false; // the sugar is only tapped; the later tests still run
    }
    pickUp(fruits[i]);
    // juiceTouchEnded hides both of these nodes whichever fruit was let go, so a pick turns both
    // on again.
    fruits[0].node->setVisible(true);
    fruits[1].node->setVisible(true);
    selectedFruit = i;
    return true;
}

// Only the last picked fruit can move. The drop is handled during the move, without waiting for
// the finger to lift.
void GamePlaySceneJuiceMaking::juiceTouchMoved(sol::Vec2 p) {
    Tool& fruit = fruits[selectedFruit];
    if (!fruit.dragging) return;
    fruit.follow(p);
    if (fruit.reaches(dropZone, p)) {
        fruit.land();
        fruitDrop(selectedFruit);
    }
}

// Plays the drop and makes the next item live: fruit 0 opens fruit 1, fruit 1 the sugar, the water
// the milk, and the milk the maker. The sugar has no case because it is never dragged.
void GamePlaySceneJuiceMaking::fruitDrop(int i) {
    switch (i) {
    case 0:
    case 1:
        // The fruit's own node is hidden as its drop animation starts; the water and the milk are
        // not hidden here.
        fruits[i].node->setVisible(false);
        working1Bg.timeline->play(numbered("Drop", i), false);
        playEffect("sounds/put-in-maker.mp3", false);
        if (i == 0) {
            runSteps({{1.5, [this] {
                           working1Bg.timeline->play("itemAni1", true);
                           fruits[1].active = true;
                       }}});
        } else {
            // Fruit 1 is the last of the pair, so it earns a celebration, and the sugar goes live
            // 1.5 + 2 = 3.5 s after the drop.
            runSteps({{1.5, [this] { celebrate(); }}, {2, [this] {
                                                           working1Bg.timeline->play("itemAni2",
                                                                                     true);
                                                           fruits[kSugar].active = true;
                                                       }}});
        }
        break;
    case 3: // the water; the bottle stays where the finger left it
        working1Bg.timeline->play("WaterDropinJug", false);
        runSteps({
            {0.5, [this] { playEffect("sounds/pouring-liquid.mp3", false); }},
            {3, [this] { stopAllEffect(); }},
            {1,
             [this] {
                 working1Bg.timeline->play("itemAni4", true);
                 fruits[4].active = true;
             }},
        });
        break;
    case 4: // the milk
        working1Bg.timeline->play("MilkDrop", false);
        // The maker becomes ready 0.5 + 3 + 2 + 2 = 7.5 s after the drop. It is no Tool, so a
        // plain flag stands in for active.
        runSteps({
            {0.5, [this] { playEffect("sounds/pouring-liquid.mp3", false); }},
            {3,
             [this] {
                 stopAllEffect();
                 celebrate();
             }},
            {2, [this] { working1Bg.timeline->play("Removeitem", true); }},
            {2,
             [this] {
                 working1Bg.timeline->play("Machineindi", true);
                 machineReady = true;
             }},
        });
        break;
    default:
        break;
    }
}

void GamePlaySceneJuiceMaking::juiceTouchEnded() {
    // Releases from taps and from the other stages arrive here as well. Without this test each of
    // them would hide the first two fruits.
    if (!fruits[selectedFruit].dragging) return;
    // Let go short of the maker: the first two fruits hide until their hint loop shows them.
    fruits[0].node->setVisible(false);
    fruits[1].node->setVisible(false);
    jumpBack(fruits[selectedFruit]);
}

void GamePlaySceneJuiceMaking::makerTap() {
    working1Bg.timeline->stop();
    working1Bg.timeline->play("MachineRun", false);
    playEffect("sounds/grander.mp3", false);
    // Cleared at once, so a second tap can't run the maker again while the juice is being poured.
    machineReady = false;
    runSteps({
        {3.3333,
         [this] {
             stopAllEffect();
             celebrate();
         }},
        {2, [this] { working1Bg.timeline->play("glasscome", false); }},
        {1, [this] { working1Bg.timeline->play("juicemoveinGlass", false); }},
        {0.5, [this] { playEffect("sounds/pouring-liquid.mp3", false); }},
        {2.5, [this] { stopAllEffect(); }},
        {1.5, [this] { working1Bg.timeline->play("GridCome", false); }},
        {1,
         [this] {
             // The garnishes are the exception to one live item at a time: all three open
             // together, about 11.8 s after the maker was tapped.
             for (bool& live : garnishActive)
                 live = true;
         }},
    });
}

// The garnish flies for 1 s, then gives way to the topping on the glass. One second later the
// scene is released and the count is checked, so the tap that completes the set is the one that
// moves the stage on.
void GamePlaySceneJuiceMaking::garnishTap(int j) {
    playEffect("sounds/item_selection_2.mp3", false);
    // Held until the second step, 2 s later; that step has to clear it on every path, so it does
    // so before its early return.
    busy = true;
    garnishes[j]->runAction(std::make_unique<sol::MoveTo>(1, kOnTheGlass));
    garnishPlaced[j] = true;
    garnishActive[j] = false;
    runSteps({
        {1,
         [this, j] {
             garnishes[j]->setVisible(false);
             glassToppings[j]->setVisible(true);
         }},
        {1,
         [this] {
             busy = false;
             // Tapped in the order 2, 0, 1, the first two garnishes return here and the third goes
             // on. Placed flags are used because the live flags are also false before the
             // garnishes open.
             if (!(garnishPlaced[0] && garnishPlaced[1] && garnishPlaced[2])) return;
             celebrate();
             garnishPlaced[0] = false; // so the glass is made live once
             working1Bg.timeline->play("GridOut", false);
             runSteps({{2, [this] {
                            working1Bg.timeline->play("juiceAni", true);
                            glassReady = true;
                        }}});
         }},
    });
}

// Girl2 drinks and leaves, Girl1 takes her place with a popup, and board 2 slides in. The delays
// add up to 12 s before the knife goes live, so both boards must already be built.
void GamePlaySceneJuiceMaking::serveTap() {
    click();
    working1Bg.timeline->stop();
    working1Bg.timeline->play("JuiceDrink", false);
    girls[1].body->stop();
    girls[1].body->play("OpenMouth", false);
    glassReady = false;
    runSteps({
        {0.5, [this] { playEffect("sounds/drink.mp3", false); }},
        {2.5,
         [this] {
             stopAllEffect();
             girls[1].body->play("Eating", false);
         }},
        {1,
         [this] {
             celebrate();
             cheer();
         }},
        {2,
         [this] {
             // The first girl comes out of the pool in front of the one who leaves.
             girls[0].node->setLocalZOrder(2);
             // The popup and the water get rank 3, one above the 2 just given to the first girl,
             // so she doesn't cover them.
             sol::lookup(characterBg.node, "pop1")->setLocalZOrder(3);
             sol::lookup(characterBg.node, "water")->setLocalZOrder(3);
             // Ends the swimming loop that runEnteringSequence started on her.
             girls[0].face->play("Empty", false);
             characterBg.timeline->play("RemoveGirl2", false);
         }},
        {2,
         [this] {
             // Lowered only 2 s after "RemoveGirl2" has started, which leaves Girl2 ranked below
             // the first girl.
             girls[1].node->setLocalZOrder(1);
             girls[1].body->play("Eating", true);
             characterBg.timeline->play("PopUpCome1", false);
         }},
        {2, [this] { characterBg.timeline->play("PopUpOut1", false); }},
        {1, [this] { working2Bg.timeline->play("itemCome", false); }},
        {1,
         [this] {
             working2Bg.timeline->play("kniefAni0", true);
             // Item 0 is the knife. Stage 2 never switches on its first cut itself, so without
             // this line its board would come in but take no taps.
             counter2Items[0].active = true;
         }},
    });
}

} // namespace lagovine
