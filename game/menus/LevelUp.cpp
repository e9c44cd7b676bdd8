/*
 * Builds the reward popup, plays its timed sequence and turns a button touch into the next scene.
 * init prepares the nodes but starts nothing; showLevel has to be called, and its last step sets
 * touchReady, before which touches are ignored. returncapture adapts the popup for the last
 * activity by changing what init looked up, so it must come after init.
 */
#include "game/menus/LevelUp.h"

#include "engine/actions/Action.h"
#include "engine/platform/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "game/app/Activities.h"
#include "game/app/settings.h"
#include "game/menus/GamePlaySceneSelection.h"

namespace lagovine {

std::unique_ptr<LevelUp> LevelUp::createLevelUp(sol::Menu* menu, sol::Layer* parent, int number) {
    auto popup = std::make_unique<LevelUp>();
    // When init fails the half-built popup is destroyed here and the caller gets nullptr.
    if (!popup->init(menu, parent, number)) return nullptr;
    return popup;
}

bool LevelUp::init(sol::Menu* menu, sol::Layer*, int number) {
    if (!Animations::init()) return false;
    sceneNumber = number;
    touchListener = listenForTouches([this](sol::Touch& t) { return onTouchBegan(t); });
    touchReady = false;
    std::unique_ptr<sol::Node> owned = sol::nodefile::load("levelUpMenu.csb");
    // The plain pointer is taken before ownership moves to the child list, and stays usable for as
    // long as the node remains a child.
    popupNode = owned.get();
    // A menu is optional. One that is given is disabled as well as hidden, and nothing in this
    // class turns it back on.
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    popupNode->setPosition(480, 320);
    popupNode->setAnchorPoint({0.5f, 0.5f});
    popupNode->setScale(1.0f);
    addChild(std::move(owned), 15);
    popupNode->setGlobalZOrder(10.0f);
    popupTimeline = popupNode->runTimeline(sol::nodefile::loadTimeline("levelUpMenu.csb"));
    homeButton = sol::lookup(popupNode, "home");
    nextButton = sol::lookup(popupNode, "next_btn");
    replayButton = sol::lookup(popupNode, "replay");
    // The cast gives nullptr if the node is not a sprite, which is why returncapture tests
    // popupText; the hearts below are handled the same way.
    popupText = dynamic_cast<sol::Sprite*>(sol::lookup(sol::lookup(popupNode, "popup"), "Text"));
    for (int i = 0; i < 2; ++i) {
        const std::string name = "heart" + std::to_string(i);
        hearts[static_cast<size_t>(i)] =
            dynamic_cast<sol::ParticleEmitter*>(sol::lookup(popupNode, name));
        if (hearts[static_cast<size_t>(i)]) hearts[static_cast<size_t>(i)]->stopSystem();
    }
    return true;
}

void LevelUp::showLevel() {
    popupTimeline->play("ToyRewardGiven", false);
    // The delays add up: the first heart bursts at 0.33 seconds, the second at 0.48, and the
    // cheer, the looping text and the buttons follow at 1.48.
    runAction(sol::sequence(sol::delay(0.33), sol::call([this] {
                                if (hearts[0]) hearts[0]->resetSystem();
                            }),
                            sol::delay(0.15), sol::call([this] {
                                if (hearts[1]) hearts[1]->resetSystem();
                            }),
                            sol::delay(1.0), sol::call([this] {
                                playEffect("sounds/congratulation.mp3", false);
                                popupTimeline->play("TextAni", true);
                                touchReady = true;
                            })));
}

void LevelUp::returncapture() {
    // Hiding the button also switches it off, because onTouchBegan accepts it only while visible.
    nextButton->setVisible(false);
    if (popupText) popupText->setPicture("LevelUpReward/text2.png");
}

void LevelUp::runSceneNumber(unsigned number) {
    if (SceneMaker make = activityScene(number)) runScene(make());
}

bool LevelUp::onTouchBegan(sol::Touch& touch) {
    if (!touchReady) return false;
    const sol::Vec2 p = popupNode->convertToNodeSpace(touch.location);
    playEffect("sounds/selection.mp3", false);
    // Has to run before the next scene is built, since scenes register their own listeners while
    // being created and would lose them.
    auto removeAll = [] { sol::Director::current().dispatcher().removeAllListeners(); };
    if (homeButton->boundingBox().containsPoint(p)) {
        // Only home stores the number: the selection scene reads it to place its circle, while
        // replay and next skip that scene.
        settings::set(settings::HandPointerPosition, sceneNumber);
        removeAll();
        runScene(GamePlaySceneSelection::createScene());
    } else if (replayButton->boundingBox().containsPoint(p)) {
        removeAll();
        runSceneNumber(static_cast<unsigned>(sceneNumber));
    } else if (nextButton->boundingBox().containsPoint(p) && nextButton->isVisible()) {
        removeAll();
        runSceneNumber(static_cast<unsigned>(nextActivity(sceneNumber)));
    }
    return false; // the activity below hears every touch too
}

} // namespace lagovine
