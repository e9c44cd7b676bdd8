// The first two tasks: nine dirty items dragged into the dust bin, then the cutter dragged onto
// the long grass. Cutting the grass makes the chair (repair item 0) live.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

#include "engine/timeline/NodeFile.h"

namespace lagovine {
namespace {
constexpr sol::Vec2 kCutterRest{55.62f, 312.27f};
constexpr int kLastDrop = 8; // binDropCount after the ninth item
} // namespace

// Sets up both tasks of this stage. The dust bin is looked up inside the dirty item board, so that
// board has to be built first.
void GamePlaySceneCleaning::buildDustBin() {
    cutter = {.node = sol::lookup(mainNode, "cutter"),
              .home = kCutterRest,
              .timeline = mainTimeline,
              .pickFrame = 110,
              .pickAnimation = "Empty",
              .indicator = "CutterAni"};
    grass = sol::lookup(mainNode, "fixgrass1");

    dirtyItemBg = boardIn(mainNode, "DirtyitemBg", "CleaningDirtyItem.csb");
    dustBin = boardIn(dirtyItemBg.node, "DustBin", "CleaningDustBin.csb");
    for (int i = 0; i < 9; ++i) {
        sol::Node* item = sol::lookup(dirtyItemBg.node, numbered("item", i));
        // Each item goes back to where it started.
        dirtyItems[i] = {.node = item,
                         .home = item->position(),
                         .timeline = dirtyItemBg.timeline,
                         .pickFrame = 150,
                         .pickAnimation = "Empty",
                         .indicator = "itemAni"};
    }
    selectedDirtyItem = 0;
    // Starts one below zero so that the first drop makes it 0 and the ninth makes it 8, which is
    // kLastDrop.
    binDropCount = -1;
}

bool GamePlaySceneCleaning::dirtyItemTouchBegan(sol::Vec2 p) {
    const int i = firstPickable(dirtyItems, p);
    if (i < 0) return false;
    pickUp(dirtyItems[i]);
    handPointer->setVisible(true); // points at the bin while an item is held
    // Remembered because the move and end handlers look at this one item only, not at all nine.
    selectedDirtyItem = i;
    return true;
}

bool GamePlaySceneCleaning::cutterTouchBegan(sol::Vec2 p) {
    if (!cutter.canPick(p)) return false;
    pickUp(cutter);
    return true;
}

// An item reaching the bin is hidden and replaced by the bin's own animation for that item: item 4
// plays "Drop4". The cutter is checked separately and goes live only after the last drop.
void GamePlaySceneCleaning::dustBinTouchMoved(sol::Vec2 p) {
    const int s = selectedDirtyItem;
    if (Tool& item = dirtyItems[s]; item.dragging) {
        item.follow(p);
        if (item.reaches(dustBin.node, p)) {
            // Stays set until binStep clears it 1.5 s later, or 0.3 s after that for the ninth
            // item.
            busy = true;
            item.land();
            handPointer->setVisible(false);
            item.node->setVisible(false);
            dustBin.timeline->play(numbered("Drop", s), false);
            ++binDropCount;
            playEffect("sounds/put-in-dustbin.mp3", false);
            runSteps({{1.5, [this] { binStep(); }}});
        }
    }

    if (cutter.dragging) {
        cutter.follow(p);
        if (cutter.reaches(grass, p)) {
            cutter.land();
            mainTimeline->play("CutterWorking", false);
            // The empty steps only lengthen the pause before the next one. In all, the chair goes
            // live 0.3333 + 1 + 0.5 + 1 + 1.5 + 2 = 6.3333 s after the cutter reaches the grass.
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
                     repairItems[0].active = true;
                 }},
            });
        }
    }
}

// Runs once after each drop. Up to the eighth it restarts the hint loop and takes more items; the
// ninth celebrates, sends the bin away and brings in the cutter, live 2.8 s later.
void GamePlaySceneCleaning::binStep() {
    if (binDropCount != kLastDrop) {
        dirtyItemBg.timeline->play("itemAni", true);
        busy = false;
        return;
    }
    celebrate();
    runSteps({
        {0.3,
         [this] {
             dirtyItemBg.timeline->play("RemoveDustBin", false);
             busy = false;
         }},
        {1.5, [this] { mainTimeline->play("CutterCome", false); }},
        {1,
         [this] {
             playEffect("sounds/while-cutting.mp3", false);
             mainTimeline->play("CutterAni", true);
             cutter.active = true;
         }},
    });
}

void GamePlaySceneCleaning::dustBinTouchEnded() {
    // The hand is hidden only when an item really jumped back. Later it points at the next repair
    // item, and hiding it on every release would take that hint away.
    if (jumpBack(dirtyItems[selectedDirtyItem])) handPointer->setVisible(false);
    jumpBack(cutter);
}

} // namespace lagovine
