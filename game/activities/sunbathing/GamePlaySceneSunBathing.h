// The sixth and last activity: three children sun bathing by the pool. Two halves, each made
// live by the timed steps that end the one before it:
//   six sun-care items dragged onto the children    SunCareItems.cpp
//   three visitors' turns at the dumbbell, the end   Exercise.cpp
// This file's .cpp holds the scene's set-up, the entering sequence and the order in which the
// touch handlers ask the two halves. The item tray and the back board sit at the layer's
// origin, so a box in either is a box in the layer.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneSunBathing
    : public ActivityScene<GamePlaySceneSunBathing, Activity::SunBathing> {
public:
    static constexpr int kItems = 6;
    static constexpr int kTargets = 3; // items i and i + 3 share target i
    static constexpr int kTurns = 3;

protected:
    bool buildScene() override;
    void runEnteringSequence() override;
    bool touchBegan(sol::Vec2 p) override;
    void touchMoved(sol::Vec2 p) override;
    void touchEnded(sol::Vec2 p) override;

private:
    // Sun-care items (SunCareItems.cpp). Each returns true when it claims the touch.
    bool itemTouchBegan(sol::Vec2 p);
    void itemTouchMoved(sol::Vec2 p);
    void itemTouchEnded();
    void acceptItem(int i);
    void lastItemSteps();

    // Exercise and finale (Exercise.cpp).
    bool dumbbellTouchBegan(sol::Vec2 p);
    void startTurn(int turn);

    // "sounds/pickingitemexp/" + 0..5: the cheer after each piece of work.
    void cheer();

    // --- the deck and the children ---------------------------------------------------------
    Board backNode;
    sol::Timeline* visitorTimeline = nullptr;
    sol::Node* dumbbellButton = nullptr;
    Character boy;
    sol::Node* boyCap = nullptr;
    Character girl1;
    Character girl2;
    sol::Node* girl2Cap = nullptr;

    // --- the sun-care items ----------------------------------------------------------------
    Board itemTray;
    // items[i].node is item i; .active its itemEnabled mark, .dragging its itemDragging mark,
    // .home its itemHome place (recorded by the entering sequence).
    Tool items[kItems];
    sol::Node* targets[kTargets] = {};
    int selectedItem = 0;

    // --- the visitors at the dumbbell ------------------------------------------------------
    sol::Node* exGirl1 = nullptr;
    sol::Timeline* exGirl1Breathing = nullptr;
    sol::Timeline* exGirl1Workout = nullptr;
    sol::Node* exGirl2 = nullptr;
    sol::Timeline* exGirl2Breathing = nullptr;
    sol::Timeline* exGirl2Workout = nullptr;
    sol::Node* exBoy = nullptr;
    sol::Timeline* exBoyBreathing = nullptr;
    sol::Timeline* exBoyWorkout = nullptr;
    bool dumbbellReady = false;
    int exerciseTurn = 0;
};

} // namespace lagovine
