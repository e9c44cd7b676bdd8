/*
 * Sets up the boards of the cleaning scene and shares out its touches among the tasks. Building
 * comes first, then firstStep makes the nine dirty items live; from there each task's timed steps
 * set the active flag that opens the next. A touch is offered to the tasks in a fixed order until
 * one claims it, while moves and releases go to all of them, so each task must check its own
 * dragging flags.
 */
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

namespace lagovine {

bool GamePlaySceneCleaning::buildScene() {
    backBg = boardIn(mainNode, "backBg", "CleaningBack.csb");
    backBg.timeline->play("mainAni", true);

    for (int i = 0; i < 4; ++i)
        repairItems[i] = {.node = sol::lookup(mainNode, numbered("repairitem", i))};
    buildDustBin();
    buildChairBoard();
    buildSpeakerBoard();
    buildPoolBoard();
    return true;
}

void GamePlaySceneCleaning::firstStep() {
    playEffect("sounds/drop-dirty-items.mp3", false);
    dirtyItemBg.timeline->play("itemAni", true);
    for (Tool& item : dirtyItems)
        item.active = true;
}

// The order of the tests decides which tool a touch reaches; a tap on the cleaning tool or
// the screwdriver does not end it.
bool GamePlaySceneCleaning::touchBegan(sol::Vec2 p) {
    for (int i = 0; i < 4; ++i) {
        if (repairItems[i].canPick(p)) {
            click();
            startRepair(i);
            // Cleared after the start so that a repair begins once per activation, however often
            // the item is tapped.
            repairItems[i].active = false;
        }
    }
    if (dirtyItemTouchBegan(p)) return true;
    if (cutterTouchBegan(p)) return true;
    if (chairTouchBegan(p)) return true;
    if (speakerTouchBegan(p)) return true;
    if (poolTouchBegan(p)) return true;
    // Claimed even when nothing was hit.
    return true;
}

void GamePlaySceneCleaning::startRepair(int item) {
    switch (item) {
    case 0:
        startChair();
        break;
    case 1:
        startSpeaker();
        break;
    case 2:
        startPool();
        break;
    case 3:
        startPipe();
        break;
    default:
        break;
    }
}

void GamePlaySceneCleaning::touchMoved(sol::Vec2 p) {
    dustBinTouchMoved(p);
    chairTouchMoved(p);
    speakerTouchMoved(p);
    poolTouchMoved(p);
}

void GamePlaySceneCleaning::touchEnded(sol::Vec2) {
    dustBinTouchEnded();
    chairTouchEnded();
    speakerTouchEnded();
    poolTouchEnded();
}

} // namespace lagovine
