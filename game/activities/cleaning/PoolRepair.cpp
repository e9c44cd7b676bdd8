// The pool floor (repair item 2): the drill clears ten broken tiles, the trowel is rubbed over
// three cement patches until they are solid, three new tiles go onto their own patches. Then
// the water pipe (repair item 3) fills the pool and the reward popup closes the activity.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

#include "engine/actions/Action.h"

namespace lagovine {
namespace {
// Indexes into poolTools, kToolPickFrame and kToolRest, and the numbers in the node names "Tool0"
// and "Tool1".
enum { kDrill, kTrowel };
constexpr int kBrokenTiles = 10;
constexpr int kPatches = 3;
// A patch counts as set once its opacity is past this; each rub adds kRubOpacity.
constexpr int kPatchSet = 239;
constexpr int kRubOpacity = 2;
// Rubs are counted over all patches together, so moving from one patch to another does not restart
// the wait for the sound.
constexpr int kRubsPerBrushSound = 40;
// The frames each tool's and tile's own animation starts from when it is picked up.
constexpr int kToolPickFrame[2] = {130, 290};
constexpr int kTilePickFrame[kPatches] = {430, 590, 740};
constexpr sol::Vec2 kToolRest[2] = {{776.96f, 145.70f}, {831.5f, 122.59f}};
constexpr sol::Vec2 kTileRest[kPatches] = {
    {780.72f, 109.59f}, {827.79f, 107.52f}, {737.68f, 114.54f}};
} // namespace

// Resets the cleared and done flags, counters and selections along with the nodes. The names count
// differently: tiles start at "tail0" but patches at "cementtail1", so new tile 0 belongs on
// "cementtail1".
void GamePlaySceneCleaning::buildPoolBoard() {
    poolBg = boardIn(mainNode, "PoolRepairingBg", "CleaningPoolRepairing.csb");
    selectedPoolTool = 0;
    for (int i = 0; i < kBrokenTiles; ++i) {
        brokenTiles[i] = sol::lookup(poolBg.node, numbered("blacktail", i));
        brokenTileCleared[i] = false;
    }
    for (int i = 0; i < 2; ++i) {
        poolTools[i] = {.node = sol::lookup(poolBg.node, numbered("Tool", i)),
                        .home = kToolRest[i],
                        .timeline = poolBg.timeline,
                        .pickFrame = kToolPickFrame[i],
                        .pickAnimation = numbered("Empty", i),
                        .indicator = numbered("ToolAni", i)};
    }
    cementRubCount = 0;
    for (int i = 0; i < kPatches; ++i) {
        cementPatches[i] = sol::lookup(poolBg.node, numbered("cementtail", i + 1));
        cementDone[i] = false;
        newTiles[i] = {.node = sol::lookup(poolBg.node, numbered("tail", i)),
                       .home = kTileRest[i],
                       .timeline = poolBg.timeline,
                       .pickFrame = kTilePickFrame[i],
                       .pickAnimation = numbered("TileEmpty", i),
                       .indicator = numbered("TileAni", i)};
    }
    selectedNewTile = 0;
}

// The board fades in during the first second, then the tools enter; the drill goes live 2 s after
// the start.
void GamePlaySceneCleaning::startPool() {
    handPointer->setVisible(false);
    poolBg.node->runAction(std::make_unique<sol::FadeIn>(1));
    runSteps({
        {1, [this] { poolBg.timeline->play("itemCome", false); }},
        {1,
         [this] {
             poolBg.timeline->play("ToolAni0", true);
             poolTools[kDrill].active = true;
         }},
    });
}

void GamePlaySceneCleaning::startPipe() {
    mainTimeline->restartAt(530, "PipeWorking");
    // Looped, so it plays on until the first step stops it 3 s later. The celebration follows at 5
    // s and the reward popup at 7 s.
    playEffect("sounds/water-pistol-use.mp3", true);
    runSteps({
        {3,
         [this] {
             stopAllEffect();
             playEffect("sounds/when-water-added.mp3", false);
         }},
        {2, [this] { celebrate(); }},
        {2, [this] { showLevelUp(); }},
    });
}

// Tools are asked before tiles. The index picked is kept, because poolTouchEnded sends back only
// the selected tool and tile.
bool GamePlaySceneCleaning::poolTouchBegan(sol::Vec2 p) {
    if (const int i = firstPickable(poolTools, p); i >= 0) {
        pickUp(poolTools[i]);
        selectedPoolTool = i;
        return true;
    }
    if (const int i = firstPickable(newTiles, p); i >= 0) {
        pickUp(newTiles[i]);
        selectedNewTile = i;
        return true;
    }
    return false;
}

void GamePlaySceneCleaning::poolTouchMoved(sol::Vec2 p) {
    if (poolTools[kDrill].dragging) drillMoved(p);
    if (poolTools[kTrowel].dragging) {
        // The trowel has to move first: trowelMoved tests its node's box, not the finger, and
        // would otherwise use the place of the previous move.
        poolTools[kTrowel].follow(p);
        trowelMoved();
    }
    if (newTiles[selectedNewTile].dragging) newTileMoved(p);
}

// The finger, not the drill's picture, clears a tile.
void GamePlaySceneCleaning::drillMoved(sol::Vec2 p) {
    Tool& drill = poolTools[kDrill];
    drill.follow(p);
    // Worked out afresh on every move from the flags, which stay set once a tile is cleared. With
    // nine cleared, the move that clears the tenth also ends the drilling.
    bool all = true;
    for (int i = 0; i < kBrokenTiles; ++i) {
        if (boxHas(brokenTiles[i], p)) {
            brokenTiles[i]->setVisible(false);
            brokenTileCleared[i] = true;
        }
        all = all && brokenTileCleared[i];
    }
    if (!all) return;
    drill.land();
    // Unlike a new tile, which stays on its patch, the drill goes back to its rest position when
    // its work is done.
    drill.goHome();
    runSteps({
        {1,
         [this] {
             celebrate();
             poolBg.timeline->play("DrilOut", false);
         }},
        {1.5,
         [this] {
             poolBg.timeline->play("ToolAni1", true);
             poolTools[kTrowel].active = true;
         }},
    });
}

// Each rub over an unfinished patch darkens it a little; the count runs across patches until
// one of them is finished.
void GamePlaySceneCleaning::trowelMoved() {
    // One move can rub more than one patch if the trowel's box meets several. A patch starting at
    // opacity 0 reaches 240 after 120 rubs; the next rub finds it past kPatchSet, makes it fully
    // opaque and marks it done.
    for (int i = 0; i < kPatches; ++i) {
        sol::Node* patch = cementPatches[i];
        if (!boxesMeet(patch, poolTools[kTrowel].node)) continue;
        if (patch->opacity() > kPatchSet) {
            patch->setOpacity(255);
            stopAllEffect();
            cementRubCount = 0;
            cementDone[i] = true;
        } else {
            ++cementRubCount;
            if (cementRubCount % kRubsPerBrushSound == 0)
                playEffect("sounds/floor-brush.mp3", false);
            // Only reached at 239 or less, so the sum is at most 241 and fits the byte.
            patch->setOpacity(static_cast<uint8_t>(patch->opacity() + kRubOpacity));
        }
    }
    // The trowel's work ends only when all three patches are done, in whatever order they were
    // rubbed.
    for (bool done : cementDone)
        if (!done) return;
    poolTools[kTrowel].land();
    poolTools[kTrowel].goHome();
    runSteps({
        {1,
         [this] {
             celebrate();
             poolBg.timeline->play("DigOut", false);
         }},
        {2,
         [this] {
             poolBg.timeline->play("TileAni0", true);
             newTiles[0].active = true;
         }},
    });
}

void GamePlaySceneCleaning::newTileMoved(sol::Vec2 p) {
    const int s = selectedNewTile;
    Tool& tile = newTiles[s];
    tile.follow(p);
    // Each tile fits its own patch only.
    if (!tile.reaches(cementPatches[s], p)) return;
    tile.land();
    poolBg.timeline->play(numbered("TileDrop", s), false);
    playEffect("sounds/put-tiles-on-place.mp3", false);
    // The tile number is captured by value, so the step two seconds later still speaks of this
    // tile even if selectedNewTile has changed.
    runSteps({{2, [this, s] { tileStep(s); }}});
}

// Opens the tiles one at a time: after tile 0 comes "TileAni1" and newTiles[1]. After tile 2 there
// is no next one, so the floor is finished and the pipe goes live 2 + 2 + 1 = 5 s later.
void GamePlaySceneCleaning::tileStep(int tile) {
    if (tile + 1 < kPatches) {
        poolBg.timeline->play(numbered("TileAni", tile + 1), true);
        newTiles[tile + 1].active = true;
        return;
    }
    celebrate();
    runSteps({
        {2,
         [this] {
             repairItems[2].node->setVisible(false);
             // The floor board fades out for a second, and the pipe enters a second after that.
             poolBg.node->runAction(std::make_unique<sol::FadeOut>(1));
         }},
        {2, [this] { mainTimeline->play("PipeCome", false); }},
        {1,
         [this] {
             mainTimeline->play("PipeAni", true);
             repairItems[3].active = true;
         }},
    });
}

// Both selections always hold a valid index, 0 before anything is picked, so this can run on every
// release.
void GamePlaySceneCleaning::poolTouchEnded() {
    jumpBack(poolTools[selectedPoolTool]);
    jumpBack(newTiles[selectedNewTile]);
}

} // namespace lagovine
