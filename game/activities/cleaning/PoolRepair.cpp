// The pool floor (repair item 2): the drill clears ten broken tiles, the trowel is rubbed over
// three cement patches until they are solid, three new tiles go onto their own patches. Then
// the water pipe (repair item 3) fills the pool and the reward popup closes the activity.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

#include "engine/actions/Action.h"

namespace lagovine {
namespace {
enum { kDrill, kTrowel };
constexpr int kBrokenTiles = 10;
constexpr int kPatches = 3;
// A patch counts as set once its opacity is past this; each rub adds kRubOpacity.
constexpr int kPatchSet = 239;
constexpr int kRubOpacity = 2;
constexpr int kRubsPerBrushSound = 40;
// The frames each tool's and tile's own animation starts from when it is picked up.
constexpr int kToolPickFrame[2] = {130, 290};
constexpr int kTilePickFrame[kPatches] = {430, 590, 740};
constexpr sol::Vec2 kToolRest[2] = {{776.96f, 145.70f}, {831.5f, 122.59f}};
constexpr sol::Vec2 kTileRest[kPatches] = {
    {780.72f, 109.59f}, {827.79f, 107.52f}, {737.68f, 114.54f}};
} // namespace

void GamePlaySceneCleaning::buildPoolBoard() {
    poolBg = sol::lookup(mainNode, "PoolRepairingBg");
    poolTimeline = runBoardTimeline(poolBg, "CleaningPoolRepairing.csb");
    selectedPoolTool = 0;
    for (int i = 0; i < kBrokenTiles; ++i) {
        brokenTiles[i] = sol::lookup(poolBg, numbered("blacktail", i));
        brokenTileCleared[i] = false;
    }
    for (int i = 0; i < 2; ++i) {
        poolTools[i] = sol::lookup(poolBg, numbered("Tool", i));
        poolToolActive[i] = poolToolDragging[i] = false;
    }
    cementRubCount = 0;
    for (int i = 0; i < kPatches; ++i) {
        cementPatches[i] = sol::lookup(poolBg, numbered("cementtail", i + 1));
        cementDone[i] = false;
        newTiles[i] = sol::lookup(poolBg, numbered("tail", i));
        newTileActive[i] = newTileDragging[i] = false;
    }
    selectedNewTile = 0;
}

void GamePlaySceneCleaning::startPool() {
    handPointer->setVisible(false);
    poolBg->runAction(std::make_unique<sol::FadeIn>(1));
    runSteps({
        {1, [this] { poolTimeline->play("itemCome", false); }},
        {1,
         [this] {
             poolTimeline->play("ToolAni0", true);
             poolToolActive[kDrill] = true;
         }},
    });
}

void GamePlaySceneCleaning::startPipe() {
    mainTimeline->restartAt(530, "PipeWorking");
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

bool GamePlaySceneCleaning::poolTouchBegan(sol::Vec2 p) {
    for (int i = 0; i < 2; ++i) {
        if (!poolToolActive[i] || !boxHas(poolTools[i], p)) continue;
        click();
        poolTimeline->restartAt(kToolPickFrame[i], numbered("Empty", i));
        selectedPoolTool = i;
        poolToolDragging[i] = true;
        return true;
    }
    for (int i = 0; i < kPatches; ++i) {
        if (!newTileActive[i] || !boxHas(newTiles[i], p)) continue;
        click();
        poolTimeline->restartAt(kTilePickFrame[i], numbered("TileEmpty", i));
        selectedNewTile = i;
        newTileDragging[i] = true;
        return true;
    }
    return false;
}

void GamePlaySceneCleaning::poolTouchMoved(sol::Vec2 p) {
    if (poolToolDragging[kDrill]) drillMoved(p);
    if (poolToolDragging[kTrowel]) {
        poolTools[kTrowel]->setPosition(p);
        trowelMoved();
    }
    if (newTileDragging[selectedNewTile]) newTileMoved(p);
}

// The finger, not the drill's picture, clears a tile.
void GamePlaySceneCleaning::drillMoved(sol::Vec2 p) {
    poolTools[kDrill]->setPosition(p);
    bool all = true;
    for (int i = 0; i < kBrokenTiles; ++i) {
        if (boxHas(brokenTiles[i], p)) {
            brokenTiles[i]->setVisible(false);
            brokenTileCleared[i] = true;
        }
        all = all && brokenTileCleared[i];
    }
    if (!all) return;
    poolToolActive[kDrill] = poolToolDragging[kDrill] = false;
    poolTools[kDrill]->setPosition(kToolRest[kDrill]);
    runSteps({
        {1,
         [this] {
             celebrate();
             poolTimeline->play("DrilOut", false);
         }},
        {1.5,
         [this] {
             poolTimeline->play("ToolAni1", true);
             poolToolActive[kTrowel] = true;
         }},
    });
}

// Each rub over an unfinished patch darkens it a little; the count runs across patches until
// one of them is finished.
void GamePlaySceneCleaning::trowelMoved() {
    for (int i = 0; i < kPatches; ++i) {
        sol::Node* patch = cementPatches[i];
        if (!boxesMeet(patch, poolTools[kTrowel])) continue;
        if (patch->opacity() > kPatchSet) {
            patch->setOpacity(255);
            stopAllEffect();
            cementRubCount = 0;
            cementDone[i] = true;
        } else {
            ++cementRubCount;
            if (cementRubCount % kRubsPerBrushSound == 0)
                playEffect("sounds/floor-brush.mp3", false);
            patch->setOpacity(static_cast<uint8_t>(patch->opacity() + kRubOpacity));
        }
    }
    for (bool done : cementDone)
        if (!done) return;
    poolToolActive[kTrowel] = poolToolDragging[kTrowel] = false;
    poolTools[kTrowel]->setPosition(kToolRest[kTrowel]);
    runSteps({
        {1,
         [this] {
             celebrate();
             poolTimeline->play("DigOut", false);
         }},
        {2,
         [this] {
             poolTimeline->play("TileAni0", true);
             newTileActive[0] = true;
         }},
    });
}

void GamePlaySceneCleaning::newTileMoved(sol::Vec2 p) {
    const int s = selectedNewTile;
    newTiles[s]->setPosition(p);
    // Each tile fits its own patch only.
    if (!boxesMeet(newTiles[s], cementPatches[s])) return;
    newTileActive[s] = newTileDragging[s] = false;
    poolTimeline->play(numbered("TileDrop", s), false);
    playEffect("sounds/put-tiles-on-place.mp3", false);
    runSteps({{2, [this, s] { tileStep(s); }}});
}

void GamePlaySceneCleaning::tileStep(int tile) {
    if (tile + 1 < kPatches) {
        poolTimeline->play(numbered("TileAni", tile + 1), true);
        newTileActive[tile + 1] = true;
        return;
    }
    celebrate();
    runSteps({
        {2,
         [this] {
             repairItems[2]->setVisible(false);
             poolBg->runAction(std::make_unique<sol::FadeOut>(1));
         }},
        {2, [this] { mainTimeline->play("PipeCome", false); }},
        {1,
         [this] {
             mainTimeline->play("PipeAni", true);
             repairItemActive[3] = true;
         }},
    });
}

void GamePlaySceneCleaning::poolTouchEnded() {
    const int tool = selectedPoolTool;
    if (poolToolDragging[tool]) {
        sendHome(poolToolDragging[tool], poolTools[tool], kToolRest[tool], poolTimeline,
                 numbered("ToolAni", tool));
    }
    const int tile = selectedNewTile;
    if (newTileDragging[tile]) {
        sendHome(newTileDragging[tile], newTiles[tile], kTileRest[tile], poolTimeline,
                 numbered("TileAni", tile));
    }
}

} // namespace lagovine
