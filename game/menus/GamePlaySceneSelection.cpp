/*
 * Runs the selection screen, from building its node tree to handing over to another scene. Set-up
 * is split in three: init loads the boards and starts polling the stored unlock flags, onEnter
 * adds the controls and the particle trail, and the end of the transition plays the circle clip. A
 * touch then either leaves through leaveFor, asks for the rewarded video, or just drags the trail.
 */
#include "game/menus/GamePlaySceneSelection.h"

#include "engine/actions/Action.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "game/ads/exitMenu.h"
#include "game/app/Activities.h"
#include "game/app/SceneFactory.h"
#include "game/app/settings.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/menus/MainMenu.h"

namespace lagovine {

std::unique_ptr<sol::Scene> GamePlaySceneSelection::createScene() {
    return sceneWithLayer(sol::Scene::create(), create(), "GamePlaySceneSelection");
}

std::unique_ptr<GamePlaySceneSelection> GamePlaySceneSelection::create() {
    return createLayer<GamePlaySceneSelection>();
}

bool GamePlaySceneSelection::init() {
    if (!loadAd::init()) return false;
    sol::Director::current().textures().removeAll();
    ignoreTilting();
    listenForTouches([this](sol::Touch& t) { return onTouchBegan(t); },
                     [this](sol::Touch& t) { onTouchMoved(t); },
                     [this](sol::Touch& t) { onTouchEnded(t); },
                     [this](sol::Touch& t) { onTouchEnded(t); });
    setSceneScale(this);

    boardNode = addChild(sol::nodefile::load("selection.csb"), 0);
    boardTimeline = boardNode->runTimeline(sol::nodefile::loadTimeline("selection.csb"));
    boardTimeline->gotoFrameAndPause(0);

    buttonBg = sol::lookup(boardNode, "SelectionButtonBg");
    // Two timelines run on the same node so that two clips can play at once: A loops "BoardAni"
    // while B later plays the circle clip.
    buttonTimelineA = buttonBg->runTimeline(sol::nodefile::loadTimeline("selectionButton.csb"));
    buttonTimelineB = buttonBg->runTimeline(sol::nodefile::loadTimeline("selectionButton.csb"));
    buttonTimelineA->gotoFrameAndPause(0);
    buttonTimelineB->gotoFrameAndPause(0);
    buttonTimelineA->play("BoardAni", true);

    // Node names count from 1 and the array from 0: "board1" is boards[0], "board6" is boards[5].
    for (size_t i = 0; i < boards.size(); ++i)
        boards[i] = sol::lookup(buttonBg, "board" + std::to_string(i + 1));
    lockNode = sol::lookup(boardNode, "lock");

    // Read once now, so the padlock is right without waiting for the 0.2 s schedule, which later
    // picks up a reward granted while this scene is showing.
    collectData(0);
    schedule([this](float elapsed) { collectData(elapsed); }, 0.2f, "collectDataKey");
    return true;
}

void GamePlaySceneSelection::collectData(float) {
    unlocked = settings::readUnlockFlags();
    if (unlocked[1]) lockNode->setVisible(false); // "video10Viewed"
}

void GamePlaySceneSelection::onEnter() {
    loadAd::onEnter();
    addSoundButton(110, 45, this);
    showSoundBtn();
    trailParticles = addChild(sol::ParticleEmitter::create("particles/tinyExp.plist"), 6);
    trailParticles->setPosition(480, 320);
    trailParticles->stopSystem();
    homeSprite = addChild(sol::Sprite::create("home.png"), 5);
    homeSprite->setPosition(40, 45);
    auto exit = exitMenu::createExitMenu(nullptr, this);
    // Set before the move below, which leaves this pointer empty.
    if (exit) exit->setGlobalZOrder(10);
    exitLayer = addChild(std::move(exit), 30);
}

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    stopAllEffect();
    int hand = settings::get(settings::HandPointerPosition);
    // Values other than 6 pick the clip directly: 3 plays "circle3", while 6 plays "circle0".
    if (hand == 6) hand = 0; // after the last activity the circle starts over
    buttonTimelineB->play("circle" + std::to_string(hand), false);
    runAction(sol::sequence(sol::delay(3.0),
                            sol::call([this] { boardTimeline->play("selectionAni", true); })));
}

void GamePlaySceneSelection::leaveFor(SceneMaker makeScene) {
    sol::Director::current().dispatcher().removeAllListeners();
    // Also drops the delayed "selectionAni" start if the player leaves within its 3 seconds.
    stopAllActions();
    stopAllEffect();
    // Played after stopAllEffect, which would otherwise cut it off.
    playEffect("sounds/selection.mp3", false);
    runScene(makeScene());
}

// Returning false leaves the touch unclaimed, so no move or end follows for it here; true keeps
// the trail following the finger.
bool GamePlaySceneSelection::onTouchBegan(sol::Touch& touch) {
    if (!isSceneTouchEnable()) return false;
    const sol::Vec2 p = convertToNodeSpace(touch.location);
    trailParticles->setPosition(p);
    trailParticles->resetSystem();

    // Boards report their boxes in the board background's space.
    auto onBoard = [&](size_t i) {
        return boards[i]->boundingBox().containsPoint(buttonBg->convertToNodeSpace(touch.location));
    };
    if (homeSprite->boundingBox().containsPoint(p)) {
        leaveFor(&MainMenu::createScene);
        return false;
    }
    // Boards 1 … 5 open their activity at once; the sixth waits for the rewarded unlock.
    for (unsigned n = 1; n <= 5; ++n) {
        // Activity n sits at index n - 1: a touch on boards[2] opens activity 3.
        if (onBoard(n - 1)) {
            leaveFor(activityScene(n));
            return false;
        }
    }
    if (onBoard(5)) {
        // Reads the stored flag at the moment of the touch, not the polled copy, which can be up
        // to one interval old. While locked, the scene stays and the touch is still claimed.
        if (settings::get(settings::video10Viewed))
            leaveFor(activityScene(6));
        else
            SendMessageWithParams("callUnityAd10");
    }
    return true;
}

void GamePlaySceneSelection::onTouchMoved(sol::Touch& touch) {
    trailParticles->setPosition(convertToNodeSpace(touch.location));
}

// Serves both the ended and the cancelled touch, so the trail stops either way.
void GamePlaySceneSelection::onTouchEnded(sol::Touch&) {
    trailParticles->stopSystem();
}

} // namespace lagovine
