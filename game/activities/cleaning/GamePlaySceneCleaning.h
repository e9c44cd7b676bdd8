// The first activity: the pool area is tidied and repaired. A fixed chain of tasks, each made
// live by the timed steps that end the one before it:
//   dust bin and grass    DustBinTask.cpp
//   chair                 ChairRepair.cpp
//   loudspeaker           SpeakerRepair.cpp
//   pool floor and pipe   PoolRepair.cpp
// This file's .cpp holds the scene's set-up and the order in which the touch handlers ask the
// tasks. All boards sit at the layer's origin, so a box in a board is a box in the layer.
// Every item and tool is a Tool of the frame: `dirtyItems[i].active` is the item's live flag,
// `.dragging` its dragging flag, `.home` where a release sends it.
#pragma once

#include "game/activities/frame/ActivityFrame.h"

#include <memory>

namespace lagovine {

class GamePlaySceneCleaning : public ActivityScene<GamePlaySceneCleaning, Activity::Cleaning> {
public:
    // Where the hint hand goes when a task ends: over the next repair item.
    static constexpr sol::Vec2 kHandAtChair{702.24f, 523.57f};
    static constexpr sol::Vec2 kHandAtSpeaker{448.32f, 511.39f};
    static constexpr sol::Vec2 kHandAtPool{375.6f, 263.01f};

protected:
    bool buildScene() override;
    void firstStep() override;
    bool touchBegan(sol::Vec2 p) override;
    void touchMoved(sol::Vec2 p) override;
    void touchEnded(sol::Vec2 p) override;

private:
    // Tap on a live repair item: 0 chair, 1 loudspeaker, 2 pool, 3 pipe.
    void startRepair(int item);

    // Dust bin and grass (DustBinTask.cpp).
    void buildDustBin();
    bool dirtyItemTouchBegan(sol::Vec2 p);
    bool cutterTouchBegan(sol::Vec2 p);
    void dustBinTouchMoved(sol::Vec2 p);
    void dustBinTouchEnded();
    void binStep();

    // Chair (ChairRepair.cpp).
    void buildChairBoard();
    void startChair();
    // Each returns true when it claims the touch.
    bool chairTouchBegan(sol::Vec2 p);
    void chairTouchMoved(sol::Vec2 p);
    void chairTouchEnded();

    // Loudspeaker (SpeakerRepair.cpp).
    void buildSpeakerBoard();
    void startSpeaker();
    bool speakerTouchBegan(sol::Vec2 p);
    void speakerTouchMoved(sol::Vec2 p);
    void speakerTouchEnded();
    void wireStep(int wire);

    // Pool floor and water pipe (PoolRepair.cpp).
    void buildPoolBoard();
    void startPool();
    void startPipe();
    bool poolTouchBegan(sol::Vec2 p);
    void poolTouchMoved(sol::Vec2 p);
    void poolTouchEnded();
    void drillMoved(sol::Vec2 p);
    void trowelMoved();
    void newTileMoved(sol::Vec2 p);
    void tileStep(int tile);

    // --- main board -----------------------------------------------------------------------
    Board backBg;
    Tool repairItems[4]; // tapped, not dragged

    // --- dust bin and grass ---------------------------------------------------------------
    Tool cutter;
    sol::Node* grass = nullptr;
    Board dirtyItemBg;
    Board dustBin;
    Tool dirtyItems[9];
    int selectedDirtyItem = 0;
    int binDropCount = -1;

    // --- chair ----------------------------------------------------------------------------
    Board chairBg;
    sol::Node* chairTarget = nullptr;
    Tool chairTools[3]; // cleaning tool (tapped), glue stick, hammer

    // --- loudspeaker ----------------------------------------------------------------------
    Board speakerBg;
    Tool speakerItems[4]; // three wires, screwdriver (tapped)
    sol::Node* speakerSockets[3] = {};
    int selectedSpeakerItem = 0;

    // --- pool floor -----------------------------------------------------------------------
    Board poolBg;
    Tool poolTools[2]; // drill, trowel
    int selectedPoolTool = 0;
    sol::Node* brokenTiles[10] = {};
    bool brokenTileCleared[10] = {};
    sol::Node* cementPatches[3] = {};
    int cementRubCount = 0;
    bool cementDone[3] = {};
    Tool newTiles[3];
    int selectedNewTile = 0;
};

} // namespace lagovine
