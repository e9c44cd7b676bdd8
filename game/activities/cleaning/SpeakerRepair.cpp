// The loudspeaker (repair item 1): three wires dragged one after the other onto their own
// sockets, then the screwdriver tapped. The mended loudspeaker makes the pool (item 2) live.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

namespace lagovine {
namespace {
constexpr int kWires = 3;
constexpr int kScrewdriver = 3;
constexpr sol::Vec2 kHandAtPool{375.6f, 263.01f};
// Where each item's own animation starts when it is picked up: wires 0-2, screwdriver.
constexpr int kPickFrame[4] = {140, 270, 390, 570};
} // namespace

void GamePlaySceneCleaning::buildSpeakerBoard() {
    speakerBg = sol::lookup(mainNode, "SpeakerRepairingBg");
    speakerTimeline = runBoardTimeline(speakerBg, "CleaningSpeakerRepairing.csb");
    for (int i = 0; i < 4; ++i) {
        speakerItems[i] = sol::lookup(speakerBg, numbered("item", i));
        speakerItemActive[i] = speakerItemDragging[i] = false;
        speakerItemHome[i] = speakerItems[i]->position();
        if (i < kWires) speakerSockets[i] = sol::lookup(speakerBg, numbered("colled", i));
    }
    selectedSpeakerItem = 0;
}

void GamePlaySceneCleaning::startSpeaker() {
    handPointer->setVisible(false);
    speakerTimeline->play("itemCome", false);
    runSteps({{2, [this] {
                   playEffect("sounds/while-joining-wires.mp3", false);
                   speakerTimeline->play("handAni0", true);
                   speakerItemActive[0] = true;
               }}});
}

bool GamePlaySceneCleaning::speakerTouchBegan(sol::Vec2 p) {
    for (int i = 0; i < 4; ++i) {
        if (!speakerItemActive[i] || !boxHas(speakerItems[i], p)) continue;
        click();
        if (i < kWires) {
            speakerTimeline->restartAt(kPickFrame[i], numbered("Empty", i));
            selectedSpeakerItem = i;
            speakerItemDragging[i] = true;
            return true;
        }
        speakerTimeline->restartAt(kPickFrame[kScrewdriver], "ScureWorking");
        speakerItemActive[kScrewdriver] = false;
        runSteps({
            {0.5, [] {}},
            {4.1666, [this] { stopAllEffect(); }},
            {2,
             [this] {
                 celebrate();
                 mainTimeline->play("RepairSpeaker", false);
                 handPointer->setPosition(kHandAtPool);
             }},
            {1.5,
             [this] {
                 playEffect("sounds/repair-tiles.mp3", false);
                 handPointer->setVisible(true);
                 repairItemActive[2] = true;
             }},
        });
        return false; // a tap: the touch goes on to the later tests
    }
    return false;
}

void GamePlaySceneCleaning::speakerTouchMoved(sol::Vec2 p) {
    const int s = selectedSpeakerItem;
    if (!speakerItemDragging[s]) return;
    speakerItems[s]->setPosition(p);
    // Each wire fits its own socket only.
    if (!boxesMeet(speakerItems[s], speakerSockets[s])) return;
    speakerItemActive[s] = speakerItemDragging[s] = false;
    speakerTimeline->play(numbered("Drop", s), false);
    playEffect("sounds/put-in-dustbin.mp3", false);
    runSteps({{1, [this, s] { wireStep(s); }}});
}

void GamePlaySceneCleaning::wireStep(int wire) {
    if (wire + 1 < kWires) {
        speakerTimeline->play(numbered("handAni", wire + 1), true);
        speakerItemActive[wire + 1] = true;
        return;
    }
    celebrate();
    runSteps({
        {2,
         [this] {
             playEffect("sounds/while-joining-wires.mp3", false);
             speakerTimeline->play("BoardCome", false);
         }},
        {2,
         [this] {
             speakerTimeline->play("ScureAni", true);
             speakerItemActive[kScrewdriver] = true;
         }},
    });
}

void GamePlaySceneCleaning::speakerTouchEnded() {
    const int s = selectedSpeakerItem;
    if (!speakerItemDragging[s]) return;
    sendHome(speakerItemDragging[s], speakerItems[s], speakerItemHome[s], speakerTimeline,
             numbered("handAni", s));
}

} // namespace lagovine
