// The loudspeaker (repair item 1): three wires dragged one after the other onto their own
// sockets, then the screwdriver tapped. The mended loudspeaker makes the pool (item 2) live.
#include "game/activities/cleaning/GamePlaySceneCleaning.h"

namespace lagovine {
namespace {
constexpr int kWires = 3;
constexpr int kScrewdriver = 3;
// Where each wire's own animation starts when it is picked up, and the screwdriver's on a tap.
constexpr int kPickFrame[kWires] = {140, 270, 390};
constexpr int kScrewdriverFrame = 570;
} // namespace

void GamePlaySceneCleaning::buildSpeakerBoard() {
    speakerBg = boardIn(mainNode, "SpeakerRepairingBg", "CleaningSpeakerRepairing.csb");
    for (int i = 0; i < kWires; ++i) {
        sol::Node* wire = sol::lookup(speakerBg.node, numbered("item", i));
        // Each wire goes back to where it started.
        speakerItems[i] = {.node = wire,
                           .home = wire->position(),
                           .timeline = speakerBg.timeline,
                           .pickFrame = kPickFrame[i],
                           .pickAnimation = numbered("Empty", i),
                           .indicator = numbered("handAni", i)};
        speakerSockets[i] = sol::lookup(speakerBg.node, numbered("colled", i));
    }
    speakerItems[kScrewdriver] = {.node =
                                      sol::lookup(speakerBg.node, numbered("item", kScrewdriver))};
    selectedSpeakerItem = 0;
}

void GamePlaySceneCleaning::startSpeaker() {
    handPointer->setVisible(false);
    speakerBg.timeline->play("itemCome", false);
    runSteps({{2, [this] {
                   playEffect("sounds/while-joining-wires.mp3", false);
                   speakerBg.timeline->play("handAni0", true);
                   speakerItems[0].active = true;
               }}});
}

bool GamePlaySceneCleaning::speakerTouchBegan(sol::Vec2 p) {
    const int i = firstPickable(speakerItems, p);
    if (i < 0) return false;
    if (i < kWires) {
        pickUp(speakerItems[i]);
        selectedSpeakerItem = i;
        return true;
    }
    // The screwdriver is tapped.
    click();
    speakerBg.timeline->restartAt(kScrewdriverFrame, "ScureWorking");
    speakerItems[kScrewdriver].active = false;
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
             repairItems[2].active = true;
         }},
    });
    return false; // a tap: the touch goes on to the later tests
}

void GamePlaySceneCleaning::speakerTouchMoved(sol::Vec2 p) {
    const int s = selectedSpeakerItem;
    Tool& wire = speakerItems[s];
    if (!wire.dragging) return;
    wire.follow(p);
    // Each wire fits its own socket only.
    if (!wire.reaches(speakerSockets[s], p)) return;
    wire.land();
    speakerBg.timeline->play(numbered("Drop", s), false);
    playEffect("sounds/put-in-dustbin.mp3", false);
    runSteps({{1, [this, s] { wireStep(s); }}});
}

void GamePlaySceneCleaning::wireStep(int wire) {
    if (wire + 1 < kWires) {
        speakerBg.timeline->play(numbered("handAni", wire + 1), true);
        speakerItems[wire + 1].active = true;
        return;
    }
    celebrate();
    runSteps({
        {2,
         [this] {
             playEffect("sounds/while-joining-wires.mp3", false);
             speakerBg.timeline->play("BoardCome", false);
         }},
        {2,
         [this] {
             speakerBg.timeline->play("ScureAni", true);
             speakerItems[kScrewdriver].active = true;
         }},
    });
}

void GamePlaySceneCleaning::speakerTouchEnded() {
    jumpBack(speakerItems[selectedSpeakerItem]);
}

} // namespace lagovine
