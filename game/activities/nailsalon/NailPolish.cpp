// The second step (category 1): a card with a zoomed hand of five nails fades in, with a row of
// five colours. A colour puts the brush under the finger; rubbing it over a nail of the zoomed
// hand paints that nail little by little, and the matching nail of each of the girl's hands
// with it. A polish picture's opacity is its amount of paint: a nail at 200 or more keeps its
// colour when another is chosen, one past 239 is finished. Five finished nails end the step.
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/nailsalon/NailSalonNodes.h"

#include <algorithm>
#include <cstdint>

namespace lagovine {
namespace {
constexpr uint8_t kKeepsColour = 200; // a nail painted this far keeps its colour
constexpr uint8_t kLastStroke = 239;  // a stroke over a nail above this finishes it
constexpr int kStroke = 2;

void addPaint(sol::Node* nail) {
    nail->setOpacity(static_cast<uint8_t>(std::min(255, nail->opacity() + kStroke)));
}
} // namespace

using nailsalon::spriteChild;

std::string GamePlaySceneNailSalon::polishPicture(int shape, int colour, int k) {
    return "NailSalon/nailcolour/Shape" + std::to_string(shape) + "/" + std::to_string(colour) +
           "/" + std::to_string(k) + ".png";
}

void GamePlaySceneNailSalon::buildPolishPanel() {
    polishBg = sol::lookup(mainNode, "NailpolishBg");
    zoomHandTimeline = runBoardTimeline(polishBg, "NailSalonZoomHand.csb");
    brush = Tool{.node = sol::lookup(polishBg, "NailPolishBrush"),
                 .home = nailsalon::kBrushRest,
                 .pickAnimation = "Empty1",
                 .indicator = "Handindi1",
                 .hideOnRelease = true};
    colourGrid = sol::lookup(polishBg, "nailpolishcolour");
    for (int c = 0; c < 5; ++c)
        colourChoices[c] = sol::lookup(colourGrid, std::to_string(c));
    for (int i = 0; i < 5; ++i) {
        zoomNails[i] = spriteChild(polishBg, numbered("nailpolish", i));
        zoomNailAreas[i] = sol::lookup(polishBg, numbered("dummy", i));
        nailPainted[i] = false;
    }
    selectedColour = 0;
}

void GamePlaySceneNailSalon::openPolish() {
    polishBg->runAction(std::make_unique<sol::FadeIn>(1.0));
    busy = true;
    brush.timeline = handPointerTimeline;
    runSteps({
        {1.0, [this] { zoomHandTimeline->play("NailcolourGridCome", false); }},
        {1.0,
         [this] {
             handPointerTimeline->play("Handindi1", true);
             busy = false;
         }},
    });
}

bool GamePlaySceneNailSalon::polishTouchBegan(sol::Vec2 p) {
    for (int c = 0; c < 5; ++c)
        if (boxHasIn(colourGrid, colourChoices[c], touchGL())) chooseColour(c, p);
    // The touch that chose a colour has just put the brush under the finger. A brush let go
    // rests hidden but ready, and paints nothing unseen.
    if (brush.canPick(p) && brush.node->isVisible()) {
        brush.pick();
        return true;
    }
    return false;
}

// Every nail short of kKeepsColour starts again, empty, in the new colour. The zoomed hand
// always shows the round outline; the girl's nails keep the shape she chose.
void GamePlaySceneNailSalon::chooseColour(int c, sol::Vec2 p) {
    selectedColour = c + 1;
    click();
    for (int j = 0; j < 5; ++j) {
        if (zoomNails[j]->opacity() >= kKeepsColour) continue;
        zoomNails[j]->setPicture(polishPicture(1, selectedColour, j + 1));
        zoomNails[j]->setOpacity(0);
        nailPolishes[j]->setPicture(polishPicture(selectedShape, selectedColour, j + 1));
        nailPolishes[j]->setOpacity(0);
    }
    for (int j = 5; j < 10; ++j) {
        if (nailPolishes[j]->opacity() >= kKeepsColour) continue;
        nailPolishes[j]->setPicture(polishPicture(selectedShape, selectedColour, j - 4));
        nailPolishes[j]->setOpacity(0);
    }
    brush.node->setPosition(p);
    brush.node->setVisible(true);
    brush.active = true;
}

void GamePlaySceneNailSalon::polishTouchMoved(sol::Vec2 p) {
    if (!brush.dragging) return;
    brush.follow(p);
    for (int i = 0; i < 5; ++i)
        if (boxesMeet(brush.node, zoomNailAreas[i])) paint(i);
    if (std::all_of(std::begin(nailPainted), std::end(nailPainted), [](bool b) { return b; }))
        finishPolish();
}

// One stroke over zoom nail i: a little more paint on it and on nail i of both hands, or, once
// it is full, the finishing sparkle again on every stroke.
void GamePlaySceneNailSalon::paint(int i) {
    if (zoomNails[i]->opacity() <= kLastStroke) {
        addPaint(nailPolishes[i + 5]);
        addPaint(zoomNails[i]);
        addPaint(nailPolishes[i]);
        return;
    }
    stopAllEffect();
    zoomNails[i]->setOpacity(255);
    nailPolishes[i]->setOpacity(255);
    playRandomClip("sounds/NailSalon/", 5);
    nailPolishes[i + 5]->setOpacity(255);
    nailPainted[i] = true;
}

void GamePlaySceneNailSalon::finishPolish() {
    nailPainted[0] = false;
    brush.node->setPosition(nailsalon::kBrushRest);
    brush.node->setVisible(false);
    brush.active = brush.dragging = false;
    busy = true;
    playRandomClip("sounds/NailSalonExp/", 7);
    runSteps({
        {1.0, [this] { celebrate(); }},
        {2.0, [this] { zoomHandTimeline->play("NailcolourGridOut", false); }},
        {1.0, [this] { polishBg->runAction(std::make_unique<sol::FadeOut>(1.0)); }},
        {1.5,
         [this] {
             girl.face->play("Expo", false);
             busy = false;
             activateCategory(Stickers);
         }},
    });
}

} // namespace lagovine
