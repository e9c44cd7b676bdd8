#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"

#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "game/activities/nailsalon/NailSalonNodes.h"
#include "game/app/settings.h"

namespace lagovine {
namespace {
// The frame of the button bar's timeline that each category button leaves it on.
constexpr int kPressedFrame[4] = {130, 190, 250, 310};
} // namespace

void GamePlaySceneNailSalon::collectData(float) {
    unlocked = settings::readUnlockFlags();
}

bool GamePlaySceneNailSalon::buildScene() {
    collectData(0);
    schedule([this](float elapsed) { collectData(elapsed); }, 0.2f, "collectDataKey");

    backBg = boardIn(mainNode, "BackBg", "NailSalonBack.csb");
    backBg.timeline->play("BackAni", true);

    girl = characterIn(mainNode, "Girl", "NailSalonGirl.csb");

    buttonBg = boardIn(mainNode, "ButtonBg", "NailSalonButton.csb");
    for (int i = 0; i < 4; ++i) {
        categoryButtons[i] = sol::lookup(buttonBg.node, numbered("buttonBack", i));
        categoryActive[i] = false;
    }

    buildShapePanel();
    buildPolishPanel();
    buildStickerAndStylePanels();
    return true;
}

void GamePlaySceneNailSalon::runEnteringSequence() {
    runSteps({
        {config().firstDelay, [this] { buttonBg.timeline->play("ButtonCome", false); }},
        {1.0, [this] { activateCategory(Shapes); }},
    });
}

void GamePlaySceneNailSalon::activateCategory(int i) {
    buttonBg.timeline->play(numbered("ButtonAni", i), true);
    categoryActive[i] = true;
}

void GamePlaySceneNailSalon::pressCategory(int i) {
    click();
    buttonBg.timeline->stop();
    buttonBg.timeline->gotoFrameAndPause(kPressedFrame[i]);
    busy = true;
    switch (i) {
    case Shapes:
        openPanel(shapePanel());
        break;
    case Polish:
        openPolish();
        break;
    case Stickers:
        openPanel(stickerPanel());
        break;
    case Styles:
        openPanel(stylePanel());
        break;
    default:
        break;
    }
    categoryActive[i] = false;
}

// The order of the tests decides what a touch reaches. A category button does not end the
// handler; picking up a copy or the brush does.
bool GamePlaySceneNailSalon::touchBegan(sol::Vec2 p) {
    for (int i = 0; i < 4; ++i)
        if (categoryActive[i] && boxHas(categoryButtons[i], p)) pressCategory(i);
    if (panelTouchBegan(shapePanel(), p)) return true;
    if (polishTouchBegan(p)) return true;
    if (panelTouchBegan(stickerPanel(), p)) return true;
    if (panelTouchBegan(stylePanel(), p)) return true;
    return true;
}

void GamePlaySceneNailSalon::touchMoved(sol::Vec2 p) {
    panelTouchMoved(shapePanel(), p);
    polishTouchMoved(p);
    panelTouchMoved(stickerPanel(), p);
    panelTouchMoved(stylePanel(), p);
}

// Whatever is still being dragged goes, hidden, to its rest place; 0.3 s later the scene is
// free and the hint hand shows the step's gesture again.
void GamePlaySceneNailSalon::touchEnded(sol::Vec2) {
    jumpBack(shapeCopy);
    jumpBack(brush);
    jumpBack(stickerCopy);
    jumpBack(styleCopy);
}

} // namespace lagovine
