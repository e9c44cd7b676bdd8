// The first two tasks: nine dirty items dragged into the dust bin, then the cutter dragged onto
// the long grass. Cutting the grass makes the chair (repair item 0) live.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

#include "engine/timeline/NodeFile.h"

namespace lagovine {
namespace {
constexpr sol::Vec2 kCutterRest{55.62f, 312.27f};
constexpr sol::Vec2 kHandAtChair{702.24f, 523.57f};
constexpr int kLastDrop = 8; // binDropCount after the ninth item
} // namespace

void GamePlaySceneCleaning::buildDustBin() {
    cutter = sol::lookup(mainNode, "cutter");
    grass = sol::lookup(mainNode, "fixgrass1");
    cutterActive = cutterDragging = false;

    dirtyItemBg = sol::lookup(mainNode, "DirtyitemBg");
    dirtyItemTimeline = runBoardTimeline(dirtyItemBg, "CleaningDirtyItem.csb");
    dustBin = sol::lookup(dirtyItemBg, "DustBin");
    dustBinTimeline = runBoardTimeline(dustBin, "CleaningDustBin.csb");
    for (int i = 0; i < 9; ++i) {
        dirtyItems[i] = sol::lookup(dirtyItemBg, numbered("item", i));
        dirtyItemActive[i] = dirtyItemDragging[i] = false;
        dirtyItemHome[i] = dirtyItems[i]->position();
    }
    selectedDirtyItem = 0;
    binDropCount = -1;
}

bool GamePlaySceneCleaning::dirtyItemTouchBegan(sol::Vec2 p) {
    for (int i = 0; i < 9; ++i) {
        if (!dirtyItemActive[i] || !boxHas(dirtyItems[i], p)) continue;
        click();
        dirtyItemTimeline->restartAt(150, "Empty");
        handPointer->setVisible(true); // points at the bin while an item is held
        selectedDirtyItem = i;
        dirtyItemDragging[i] = true;
        return true;
    }
    return false;
}

bool GamePlaySceneCleaning::cutterTouchBegan(sol::Vec2 p) {
    if (!cutterActive || !boxHas(cutter, p)) return false;
    click();
    mainTimeline->restartAt(110, "Empty");
    cutterDragging = true;
    return true;
}

void GamePlaySceneCleaning::dustBinTouchMoved(sol::Vec2 p) {
    const int s = selectedDirtyItem;
    if (dirtyItemDragging[s]) {
        dirtyItems[s]->setPosition(p);
        if (boxesMeet(dirtyItems[s], dustBin)) {
            busy = true;
            dirtyItemActive[s] = false;
            handPointer->setVisible(false);
            dirtyItemDragging[s] = false;
            dirtyItems[s]->setVisible(false);
            dustBinTimeline->play(numbered("Drop", s), false);
            ++binDropCount;
            playEffect("sounds/put-in-dustbin.mp3", false);
            runSteps({{1.5, [this] { binStep(); }}});
        }
    }

    if (cutterDragging) {
        cutter->setPosition(p);
        if (boxesMeet(cutter, grass)) {
            cutterActive = cutterDragging = false;
            mainTimeline->play("CutterWorking", false);
            runSteps({
                {0.3333, [] {}},
                {1, [this] { stopAllEffect(); }},
                {0.5, [] {}},
                {1,
                 [this] {
                     stopAllEffect();
                     playEffect("sounds/while-cut-grass.mp3", false);
                 }},
                {1.5,
                 [this] {
                     celebrate();
                     handPointer->setPosition(kHandAtChair);
                 }},
                {2,
                 [this] {
                     handPointer->setVisible(true);
                     repairItemActive[0] = true;
                 }},
            });
        }
    }
}

void GamePlaySceneCleaning::binStep() {
    if (binDropCount != kLastDrop) {
        dirtyItemTimeline->play("itemAni", true);
        busy = false;
        return;
    }
    celebrate();
    runSteps({
        {0.3,
         [this] {
             dirtyItemTimeline->play("RemoveDustBin", false);
             busy = false;
         }},
        {1.5, [this] { mainTimeline->play("CutterCome", false); }},
        {1,
         [this] {
             playEffect("sounds/while-cutting.mp3", false);
             mainTimeline->play("CutterAni", true);
             cutterActive = true;
         }},
    });
}

void GamePlaySceneCleaning::dustBinTouchEnded() {
    const int s = selectedDirtyItem;
    if (dirtyItemDragging[s]) {
        handPointer->setVisible(false);
        sendHome(dirtyItemDragging[s], dirtyItems[s], dirtyItemHome[s], dirtyItemTimeline,
                 "itemAni");
    }
    if (cutterDragging) {
        sendHome(cutterDragging, cutter, kCutterRest, mainTimeline, "CutterAni");
    }
}

} // namespace lagovine
