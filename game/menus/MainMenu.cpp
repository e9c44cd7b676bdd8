/*
 * Runs the main menu from loading to the change to the selection scene. init loads the particles,
 * the menu and its timelines but keeps them in pending members; onEnter moves them into the scene
 * and resets the advertising state, and the end of the transition plays the intro. Touches then
 * open the store link, repeat the greeting or call play, which tears the menu down and leaves.
 * Stored settings carry the shared state, such as whether an ad is showing and where the selection
 * circle starts.
 */
#include "game/menus/MainMenu.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "game/ads/mainAd.h"
#include "game/app/SceneFactory.h"
#include "game/app/settings.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/menus/GamePlaySceneSelection.h"

#include <string>

namespace lagovine {
namespace {
constexpr const char* kStoreLink = "market://search?q=pub:Ketterblu";
constexpr const char* kSelection = "sounds/selection.mp3";
} // namespace

std::unique_ptr<sol::Scene> MainMenu::createScene() {
    return sceneWithLayer(sol::Scene::create(), create(), "MainMenu");
}

std::unique_ptr<MainMenu> MainMenu::create() {
    return createLayer<MainMenu>();
}

bool MainMenu::init() {
    if (!loadAd::init()) return false;
    sol::Director::current().textures().removeAll();
    settings::set(settings::bannerAllowed, true);

    ignoreTilting();
    listenForTouches([this](sol::Touch& t) { return onTouchBegan(t); },
                     [this](sol::Touch& t) { onTouchMoved(t); },
                     [this](sol::Touch& t) { onTouchEnded(t); },
                     [this](sol::Touch& t) { onTouchCancelled(t); });

    // The selection scene reads this to choose its circle, so a visit to the main menu makes it
    // start over at "circle0".
    settings::set(settings::HandPointerPosition, 0);

    // Ownership stays in the pending member until onEnter. Moving it later does not move the
    // object, so the plain pointer taken here remains correct; the menu and its timelines below
    // follow the same pattern.
    pendingParticles_ = sol::ParticleEmitter::create("particles/click_1.plist");
    clickParticles = pendingParticles_.get();

    pendingMenu_ = sol::nodefile::load("mainMenu.csb");
    menuNode = pendingMenu_.get();
    pendingMenuTimeline_ = sol::nodefile::loadTimeline("mainMenu.csb");
    menuTimeline = pendingMenuTimeline_.get();
    playButton = sol::lookup(menuNode, "playBtn");
    moreButton = sol::lookup(menuNode, "moreFun");
    titleNode = sol::lookup(menuNode, "title");
    pendingPlayTimeline_ = sol::nodefile::loadTimeline("MainplayBtn.csb");
    playTimeline = pendingPlayTimeline_.get();
    pendingMoreTimeline_ = sol::nodefile::loadTimeline("MainmoreFun.csb");
    moreTimeline = pendingMoreTimeline_.get();
    pendingTitleTimeline_ = sol::nodefile::loadTimeline("Maintitle.csb");
    titleTimeline = pendingTitleTimeline_.get();

    // Each girl gets two timelines from the same file, so that "Breathing" can loop from now on
    // while "MainAni" joins it after the transition. Index 0 stands for "Girl1" and
    // "MainGirl1.csb".
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        girls[i] = sol::lookup(menuNode, "Girl" + n);
        girlBreathing[i] =
            girls[i]->runTimeline(sol::nodefile::loadTimeline("MainGirl" + n + ".csb"));
        girlAnimation[i] =
            girls[i]->runTimeline(sol::nodefile::loadTimeline("MainGirl" + n + ".csb"));
        girlBreathing[i]->gotoFrameAndPause(0);
        girlBreathing[i]->play("Breathing", true);
    }
    return true;
}

void MainMenu::onEnter() {
    loadAd::onEnter();
    playbackGroundMusic("bg.mp3");
    addSoundButton(60, 50, this);

    // The pending pointer is empty once moved, so a second onEnter does not add the particles
    // again.
    if (pendingParticles_) {
        clickParticles->setPosition(480, 320);
        addChild(std::move(pendingParticles_), 6);
        clickParticles->stopSystem();
    }

    // One test covers the menu and its four timelines, because init fills them together and this
    // block empties them together.
    if (pendingMenu_) {
        addChild(std::move(pendingMenu_), 0);
        menuNode->runTimeline(std::move(pendingMenuTimeline_));
        playButton->runTimeline(std::move(pendingPlayTimeline_));
        moreButton->runTimeline(std::move(pendingMoreTimeline_));
        titleNode->runTimeline(std::move(pendingTitleTimeline_));
    }

    // Covers the strip above the design area that shows when a banner squeezes the scene.
    auto band = sol::Sprite::create("black.png");
    // With its anchor in the lower left corner at height 640, the band stretches upward and to the
    // right and leaves the design area below uncovered.
    band->setAnchorPoint({0, 0});
    band->setScaleX(9.8f);
    band->setScaleY(10.0f);
    band->setPosition(0, 640);
    blackBand = addChild(std::move(band), 20);

    settings::set(settings::bannerAllowed, true);
    std::unique_ptr<mainAd> panel = mainAd::createmainAd(nullptr, this);
    // onTouchBegan refuses touches while this is true, so a value left over from earlier would
    // keep the menu from reacting.
    settings::set(settings::isAdShowing, false);
    settings::set(settings::isOnMain, true);

    // play sends "showAd" on the way out, so returning to the menu has to ask for the opposite.
    SendMessageWithParams("hideAd");

    // Puts the height back to full before setSceneScale decides on the scale for this layer.
    setScaleY(1.0f);
    if (panel) promotionPanel = addChild(std::move(panel), 30);
    setSceneScale(this);
}

void MainMenu::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    menuTimeline->play("mainAni", true);
    // The delays add up: the greeting sounds after 1 second, the buttons and title come in at 1.4,
    // and their loops start at 3.06. Only then does titleReady let a touch on the title do
    // something.
    runAction(sol::sequence(sol::delay(1.0),
                            sol::call([this] { playEffect("sounds/welcome.mp3", false); }),
                            sol::delay(0.4), sol::call([this] {
                                moreTimeline->play("inComing", false);
                                titleTimeline->play("inComing", false);
                                playTimeline->play("inComing", false);
                            }),
                            sol::delay(1.66), sol::call([this] {
                                playTimeline->play("ani", true);
                                moreTimeline->play("ani", true);
                                titleTimeline->play("ani", true);
                                titleReady = true;
                            })));
    for (sol::Timeline* t : girlAnimation)
        t->play("MainAni", true);
}

bool MainMenu::onTouchBegan(sol::Touch& touch) {
    // Read afresh for each touch, since the setting can change while the menu is open.
    touchBlocked = settings::get(settings::isAdShowing);
    if (!isSceneTouchEnable()) return false;
    if (touchBlocked) return false;

    const sol::Vec2 p = convertToNodeSpace(touch.location);
    clickParticles->setPosition(p);
    clickParticles->resetSystem();

    // Opening the link does not leave the scene, so the touch carries on through the tests below.
    if (moreButton->boundingBox().containsPoint(p)) {
        stopAllEffect();
        playEffect(kSelection, false);
        sol::Director::current().platform().openURL(kStoreLink);
    }

    if (!playButton->boundingBox().containsPoint(p)) {
        if (titleNode->boundingBox().containsPoint(p) && titleReady) {
            // Blocks the title for 1 second, so that quick repeated touches do not stack
            // greetings.
            titleReady = false;
            playEffect("welcome.mp3", false);
            titleNode->runAction(
                sol::sequence(sol::delay(1.0), sol::call([this] { titleReady = true; })));
        }
        return true;
    }

    play();
    // Every listener is gone by now; the touch ends nowhere.
    return false;
}

void MainMenu::play() {
    stopAllEffect();
    playEffect(kSelection, false);
    touchBlocked = true;
    playTimeline->play("outGoing", false);
    settings::set(settings::firstLoad, false);

    // Must come before createScene below: GamePlaySceneSelection registers its listeners while it
    // is built, and they would be removed too.
    sol::Director::current().dispatcher().removeAllListeners();
    // Ends the intro sequence if it is still running; otherwise a player who leaves within the
    // first second would still set off the greeting.
    stopAllActions();
    // This silences the selection sound started above as well, so it is played once more just
    // before the scene changes.
    stopAllEffect();

    loadBannerAd(this);
    settings::set(settings::isOnMain, false);
    // Neither message has parameters, so their envelopes hold the method name alone.
    SendMessageWithParams("showAd");
    SendMessageWithParams("requestAdMobInterstitial");

    playEffect(kSelection, false);
    runScene(GamePlaySceneSelection::createScene());
}

// Whatever a touch does here happens when it begins; these handlers only complete the set that
// init registers.
void MainMenu::onTouchMoved(sol::Touch&) {}
void MainMenu::onTouchEnded(sol::Touch&) {}
void MainMenu::onTouchCancelled(sol::Touch&) {}

} // namespace lagovine
