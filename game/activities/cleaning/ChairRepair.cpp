// The chair (repair item 0): the cleaning tool is tapped, then the glue stick and the hammer are
// dragged onto the chair. The mended chair makes the loudspeaker (repair item 1) live.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

namespace lagovine {
namespace {
constexpr sol::Vec2 kGlueRest{826.61f, 271.64f};
constexpr sol::Vec2 kHammerRest{788.45f, 160.12f};
constexpr sol::Vec2 kHandAtSpeaker{448.32f, 511.39f};
enum { kCleaningTool, kGlue, kHammer };
} // namespace

void GamePlaySceneCleaning::buildChairBoard() {
    chairBg = sol::lookup(mainNode, "ChairRepairBg");
    chairTimeline = runBoardTimeline(chairBg, "CleaningChairRepairing.csb");
    chairTarget = sol::lookup(chairBg, "dummy");
    for (int i = 0; i < 3; ++i) {
        chairTools[i] = sol::lookup(chairBg, numbered("item", i));
        chairToolActive[i] = chairToolDragging[i] = false;
    }
}

void GamePlaySceneCleaning::startChair() {
    handPointer->setVisible(false);
    chairTimeline->play("itemCome", false);
    runSteps({{1.5, [this] {
                   chairTimeline->play("itemAni0", true);
                   chairToolActive[kCleaningTool] = true;
               }}});
}

bool GamePlaySceneCleaning::chairTouchBegan(sol::Vec2 p) {
    if (chairToolActive[kCleaningTool] && boxHas(chairTools[kCleaningTool], p)) {
        click();
        chairTimeline->restartAt(120, "Cutterworking");
        chairToolActive[kCleaningTool] = false;
        runSteps({
            {0.5, [this] { playEffect("sounds/dust-clean.mp3", true); }},
            {2.6666, [this] { stopAllEffect(); }},
            {1.5, [this] { chairTimeline->play("StickCome", false); }},
            {1,
             [this] {
                 chairTimeline->play("itemAni1", true);
                 chairToolActive[kGlue] = true;
             }},
        });
        // A tap, not a drag: the touch goes on to the later tests.
    }
    if (chairToolActive[kGlue] && boxHas(chairTools[kGlue], p)) {
        click();
        chairTimeline->restartAt(370, "Empty");
        chairToolDragging[kGlue] = true;
        return true;
    }
    if (chairToolActive[kHammer] && boxHas(chairTools[kHammer], p)) {
        click();
        chairTimeline->restartAt(520, "Empty1");
        chairToolDragging[kHammer] = true;
        return true;
    }
    return false;
}

void GamePlaySceneCleaning::chairTouchMoved(sol::Vec2 p) {
    if (chairToolDragging[kGlue]) {
        chairTools[kGlue]->setPosition(p);
        if (boxesMeet(chairTools[kGlue], chairTarget)) {
            chairToolActive[kGlue] = chairToolDragging[kGlue] = false;
            chairTimeline->play("StickDropOnStool", false);
            playEffect("sounds/glue-drop.mp3", false);
            runSteps({
                {1, [this] { celebrate(); }},
                {2, [this] { chairTimeline->play("HammerCome", false); }},
                {1,
                 [this] {
                     playEffect("sounds/joining-nuts.mp3", false);
                     chairTimeline->play("itemAni2", true);
                     chairToolActive[kHammer] = true;
                 }},
            });
        }
    }
    if (chairToolDragging[kHammer]) {
        chairTools[kHammer]->setPosition(p);
        if (boxesMeet(chairTools[kHammer], chairTarget)) {
            chairToolActive[kHammer] = chairToolDragging[kHammer] = false;
            chairTimeline->play("HammerWorking", false);
            runSteps({
                {0.5, [] {}},
                {2.5, [this] { stopAllEffect(); }},
                {1, [this] { celebrate(); }},
                {2,
                 [this] {
                     chairTimeline->play("Removeitem", false);
                     mainTimeline->play("ChairRotate", false);
                     handPointer->setPosition(kHandAtSpeaker);
                 }},
                {1.5,
                 [this] {
                     handPointer->setVisible(true);
                     repairItemActive[1] = true;
                 }},
            });
        }
    }
}

void GamePlaySceneCleaning::chairTouchEnded() {
    if (chairToolDragging[kGlue]) {
        sendHome(chairToolDragging[kGlue], chairTools[kGlue], kGlueRest, chairTimeline, "itemAni1");
    }
    if (chairToolDragging[kHammer]) {
        sendHome(chairToolDragging[kHammer], chairTools[kHammer], kHammerRest, chairTimeline,
                 "itemAni2");
    }
}

} // namespace lagovine
