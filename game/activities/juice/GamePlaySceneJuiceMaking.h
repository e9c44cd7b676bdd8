// The second activity: a juice stand at the pool with three customers served in turn, each on
// a counter board of its own. Every step makes exactly the next item live; its timed steps
// make the one after it live:
//   stage 1, a juice for "Girl2"         JuiceStage.cpp     board "Working1Bg"
//   stage 2, a fruit cream for "Girl1"   CuttingStage.cpp   board "Working2Bg"
//   stage 3, an ice cream for "Boy"      IceCreamStage.cpp  board "Working3Bg"
// This file's .cpp holds the scene's set-up, the opening and the order in which the touch
// handlers ask the stages. The boards sit at the layer's origin, so a box in a board is a box
// in the layer.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneJuiceMaking
    : public ActivityScene<GamePlaySceneJuiceMaking, Activity::JuiceMaking> {
protected:
    bool buildScene() override;
    void runEnteringSequence() override;
    bool touchBegan(sol::Vec2 p) override;
    void touchMoved(sol::Vec2 p) override;
    void touchEnded(sol::Vec2 p) override;

private:
    // Stage 1 (JuiceStage.cpp). A tap that ends the touch-began handler returns true.
    void buildJuiceBoard();
    bool fruitTap(int i);
    void fruitDrop(int i);
    void makerTap();
    void garnishTap(int j);
    void serveTap();
    void juiceTouchMoved(sol::Vec2 p);
    void juiceTouchEnded();

    // Stage 2 (CuttingStage.cpp).
    void buildCuttingBoard();
    bool counter2Tap(int j);
    void knifeTap();
    void mixingTap();
    void firstFeeding();
    void secondFeeding();
    void cuttingTouchMoved(sol::Vec2 p);
    void cuttingTouchEnded();

    // Stage 3 (IceCreamStage.cpp).
    void buildIceCreamBoard();
    bool counter3Tap(int j);
    void sugarTap();
    void machineTap();
    void fridgeTap();
    void eatingTap();
    void iceCreamTouchMoved(sol::Vec2 p);
    void iceCreamTouchEnded();

    // A cheer, one of the seven shared clips.
    void cheer();

    // --- the stand and its customers ------------------------------------------------------
    Board backBg;
    Board characterBg;
    Character boy;
    Character girls[2]; // "Girl1", "Girl2"

    // --- stage 1: the juice ---------------------------------------------------------------
    Board working1Bg;
    sol::Node* machineDown = nullptr;
    sol::Node* dropZone = nullptr;
    sol::Node* glass = nullptr;
    // fruits[i].active is fruit i's live flag, .dragging its drag flag, .home its place when
    // the scene was built; index 2 is the sugar, 3 the water, 4 the milk.
    Tool fruits[5];
    int selectedFruit = 0;
    bool machineReady = false;
    sol::Node* garnishes[3] = {};
    bool garnishActive[3] = {};
    bool garnishPlaced[3] = {};
    sol::Node* glassToppings[3] = {};
    bool glassReady = false;

    // --- stage 2: cutting and cream -------------------------------------------------------
    Board working2Bg;
    // 0 knife, 1 cream, 2 sugar, 3 mixing, 4 the bowl (later the first feeding), 5 the second
    // feeding; .active and .dragging are the items' live and drag flags.
    Tool counter2Items[6];
    int cutCount = 0;

    // --- stage 3: ice cream ---------------------------------------------------------------
    Board working3Bg;
    sol::Node* counter3Target = nullptr;
    // 0 and 1 dragged onto the target, 2 sugar, 3 machine, 4 the cone; .home is each item's
    // place when the scene was built.
    Tool counter3Items[5];
    int selectedCounter3Item = 0;
    bool eatReady = false;
};

} // namespace lagovine
