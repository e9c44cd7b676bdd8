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

GamePlaySceneNailSalon::GamePlaySceneNailSalon()
    : ActivityFrame(activityRow(Activity::NailSalon)) {}

std::unique_ptr<sol::Scene> GamePlaySceneNailSalon::createScene() {
    return createActivityScene<GamePlaySceneNailSalon>("GamePlaySceneNailSalon");
}

std::unique_ptr<GamePlaySceneNailSalon> GamePlaySceneNailSalon::create(sol::PhysicsWorld* world) {
    return createLayer<GamePlaySceneNailSalon>(world);
}

void GamePlaySceneNailSalon::collectData(float) {
    unlocked[0] = settings::get(settings::unityAdLoaded);
    for (size_t i = 0; i < std::size(settings::kVideoCodes); ++i)
        unlocked[i + 1] = settings::get(settings::videoViewed(settings::kVideoCodes[i]));
}

bool GamePlaySceneNailSalon::buildScene() {
    collectData(0);
    schedule([this](float elapsed) { collectData(elapsed); }, 0.2f, "collectDataKey");

    backBg = sol::lookup(mainNode, "BackBg");
    backTimeline = runBoardTimeline(backBg, "NailSalonBack.csb");
    backTimeline->play("BackAni", true);

    girl = sol::lookup(mainNode, "Girl");
    girlTimelineA = runBoardTimeline(girl, "NailSalonGirl.csb");
    girlTimelineB = runBoardTimeline(girl, "NailSalonGirl.csb");
    girlTimelineA->play("Breathing", true);

    buttonBg = sol::lookup(mainNode, "ButtonBg");
    buttonTimeline = runBoardTimeline(buttonBg, "NailSalonButton.csb");
    for (int i = 0; i < 4; ++i) {
        categoryButtons[i] = sol::lookup(buttonBg, numbered("buttonBack", i));
        categoryActive[i] = false;
    }

    buildShapePanel();
    buildPolishPanel();
    buildStickerAndStylePanels();
    return true;
}

void GamePlaySceneNailSalon::runEnteringSequence() {
    runSteps({
        {config().firstDelay, [this] { buttonTimeline->play("ButtonCome", false); }},
        {1.0, [this] { activateCategory(Shapes); }},
    });
}

void GamePlaySceneNailSalon::activateCategory(int i) {
    buttonTimeline->play(numbered("ButtonAni", i), true);
    categoryActive[i] = true;
}

void GamePlaySceneNailSalon::pressCategory(int i) {
    click();
    buttonTimeline->stop();
    buttonTimeline->gotoFrameAndPause(kPressedFrame[i]);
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
