// The chair (repair item 0): the cleaning tool is tapped, then the glue stick and the hammer are
// dragged onto the chair. The mended chair makes the loudspeaker (repair item 1) live.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

namespace lagovine {
namespace {
// Home positions of the two dragged tools: a release short of the chair sends them back here.
constexpr sol::Vec2 kGlueRest{826.61f, 271.64f};
constexpr sol::Vec2 kHammerRest{788.45f, 160.12f};
// Indexes into chairTools and also the numbers in the node names: kGlue is 1, so its node is
// "item1". Reordering these would bind tools to the wrong nodes.
enum { kCleaningTool, kGlue, kHammer };
} // namespace

// The cleaning tool gets only a node, because it is tapped and needs no home, pick frame or
// indicator. The glue stick and the hammer share the board's one timeline, each with its own pick
// frame and looped hint animation.
void GamePlaySceneCleaning::buildChairBoard() {
    chairBg = boardIn(mainNode, "ChairRepairBg", "CleaningChairRepairing.csb");
    chairTarget = sol::lookup(chairBg.node, "dummy");
    auto tool = [this](int i) { return sol::lookup(chairBg.node, numbered("item", i)); };
    chairTools[kCleaningTool] = {.node = tool(kCleaningTool)};
    chairTools[kGlue] = {.node = tool(kGlue),
                         .home = kGlueRest,
                         .timeline = chairBg.timeline,
                         .pickFrame = 370,
                         .pickAnimation = "Empty",
                         .indicator = "itemAni1"};
    chairTools[kHammer] = {.node = tool(kHammer),
                           .home = kHammerRest,
                           .timeline = chairBg.timeline,
                           .pickFrame = 520,
                           .pickAnimation = "Empty1",
                           .indicator = "itemAni2"};
}

// The cleaning tool goes live only after the 1.5 s entrance, so an earlier tap on it starts
// nothing.
void GamePlaySceneCleaning::startChair() {
    handPointer->setVisible(false);
    chairBg.timeline->play("itemCome", false);
    runSteps({{1.5, [this] {
                   chairBg.timeline->play("itemAni0", true);
                   chairTools[kCleaningTool].active = true;
               }}});
}

bool GamePlaySceneCleaning::chairTouchBegan(sol::Vec2 p) {
    if (chairTools[kCleaningTool].canPick(p)) {
        click();
        chairBg.timeline->restartAt(120, "Cutterworking");
        // Cleared at once so that a second tap cannot start the same steps again. The waits add
        // up: the glue stick goes live 0.5 + 2.6666 + 1.5 + 1 = 5.6666 s after the tap.
        chairTools[kCleaningTool].active = false;
        runSteps({
            {0.5, [this] { playEffect("sounds/dust-clean.mp3", true); }},
            {2.6666, [this] { stopAllEffect(); }},
            {1.5, [this] { chairBg.timeline->play("StickCome", false); }},
            {1,
             [this] {
                 // The hint loop starts together with the live flag, so the stick is only pointed
                 // out once it can be picked.
                 chairBg.timeline->play("itemAni1", true);
                 chairTools[kGlue].active = true;
             }},
        });
        // A tap, not a drag: the touch goes on to the later tests.
    }
    for (Tool* tool : {&chairTools[kGlue], &chairTools[kHammer]}) {
        if (!tool->canPick(p)) continue;
        pickUp(*tool);
        return true;
    }
    return false;
}

// Both tools are tested on every move, but only one whose dragging flag is set follows the finger.
// The hammer goes live 1 + 2 + 1 = 4 s after the glue lands.
void GamePlaySceneCleaning::chairTouchMoved(sol::Vec2 p) {
    if (Tool& glue = chairTools[kGlue]; glue.dragging) {
        glue.follow(p);
        if (glue.reaches(chairTarget, p)) {
            glue.land();
            chairBg.timeline->play("StickDropOnStool", false);
            playEffect("sounds/glue-drop.mp3", false);
            runSteps({
                {1, [this] { celebrate(); }},
                {2, [this] { chairBg.timeline->play("HammerCome", false); }},
                {1,
                 [this] {
                     playEffect("sounds/joining-nuts.mp3", false);
                     chairBg.timeline->play("itemAni2", true);
                     chairTools[kHammer].active = true;
                 }},
            });
        }
    }
    if (Tool& hammer = chairTools[kHammer]; hammer.dragging) {
        hammer.follow(p);
        if (hammer.reaches(chairTarget, p)) {
            hammer.land();
            chairBg.timeline->play("HammerWorking", false);
            // The empty first step only adds its wait to the next one, so the sounds stop after 3
            // s and the loudspeaker goes live after 7.5 s.
            runSteps({
                {0.5, [] {}},
                {2.5, [this] { stopAllEffect(); }},
                {1, [this] { celebrate(); }},
                {2,
                 [this] {
                     chairBg.timeline->play("Removeitem", false);
                     mainTimeline->play("ChairRotate", false);
                     // Moved while still hidden, so the hand appears at the loudspeaker just as
                     // that item goes live.
                     handPointer->setPosition(kHandAtSpeaker);
                 }},
                {1.5,
                 [this] {
                     handPointer->setVisible(true);
                     repairItems[1].active = true;
                 }},
            });
        }
    }
}

// Called for both tools whichever was held, so jumpBack has to leave a tool that is not being
// dragged alone.
void GamePlaySceneCleaning::chairTouchEnded() {
    jumpBack(chairTools[kGlue]);
    jumpBack(chairTools[kHammer]);
}

} // namespace lagovine
