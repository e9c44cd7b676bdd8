/*
 * Runs two overlay trees, a policy panel and an exit dialog, each moved by its own timeline and
 * driven by touches and the back key. Opening or closing one updates the state flags at once,
 * starts the animation and locks scene touch. Except when the dialog opens, a delayed action then
 * lifts the lock, provided the dialog is not showing by that time. The flags policyShowing and
 * exitShowing decide which buttons answer and what the back key does. The stored isAdShowing flag
 * follows the policy panel, and "hideAd" messages accompany the dialog.
 */
#include "game/ads/mainAd.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/timeline/NodeFile.h"
#include "game/app/settings.h"
#include "game/bridge/SendMessageWithParams.h"

namespace lagovine {
namespace {
// Seconds between starting an animation and giving touch and menu back; openPolicy waits this long
// too, not just the closing methods.
constexpr float kCloseDelay = 0.5f;

// Centres a loaded tree on the 960 by 640 design size, whose middle is (480, 320), and raises it
// to global z-order 20. It returns the node it was given, so the call can wrap addChild, which
// keeps the ownership.
sol::Node* placeOverlayTree(sol::Node* tree) {
    tree->setPosition(480, 320);
    tree->setAnchorPoint({0.5f, 0.5f});
    tree->setGlobalZOrder(20);
    return tree;
}

// A panel's button answers only while the panel is open: its box is taken through every
// parent to the screen, so a panel that has slid away or shrunk to nothing is never hit.
bool hitOnScreen(const sol::Node* button, sol::Vec2 world) {
    if (!button->isVisibleInTree()) return false;
    const sol::Node* parent = button->parent();
    const sol::Rect box = parent ? parent->nodeToWorldTransform().applyToRect(button->boundingBox())
                                 : button->boundingBox();
    return box.containsPoint(world);
}

bool isBackKey(sol::KeyCode key) {
    return key == sol::KeyCode::Back || key == sol::KeyCode::Escape ||
           key == sol::KeyCode::Backspace;
}
} // namespace

std::unique_ptr<mainAd> mainAd::createmainAd(sol::Menu* menu, sol::Layer* layer) {
    return create(menu, layer);
}

std::unique_ptr<mainAd> mainAd::create(sol::Menu* menu, sol::Layer* layer) {
    auto self = std::make_unique<mainAd>();
    if (!self->init(menu, layer)) return nullptr;
    return self;
}

mainAd::~mainAd() {
    // With no director left there is no dispatcher to unregister from, so teardown after the
    // engine has gone skips this step. The keyboard listener is not tied to this node and relies
    // on alive_ instead.
    if (sol::Director* d = sol::Director::get()) d->dispatcher().removeListenersFor(this);
}

bool mainAd::init(sol::Menu* menu, sol::Layer* layer) {
    if (!loadAd::init()) return false;
    menu_ = menu;
    layer_ = layer;

    onMain = settings::get(settings::isOnMain);
    adImageDone = settings::get(settings::downloadAdImageComplete);
    thumbImageDone = settings::get(settings::downloadThumbImageComplete);

    listenForTouches([this](sol::Touch& t) { return onTouchBegan(t); });
    // The flag lives in the store, so a value left true by a run that ended with the panel open is
    // cleared here.
    settings::set(settings::isAdShowing, false);

    policyShowing = false;
    exitShowing = false;

    panelNode = placeOverlayTree(addChild(sol::nodefile::load("mainAd.csb"), 0));
    panelTimeline = panelNode->runTimeline(sol::nodefile::loadTimeline("mainAd.csb"));
    // Holds the panel on its first frame until openPolicy, closePolicy or openExit plays a named
    // animation.
    panelTimeline->gotoFrameAndPause(0);
    promoPicture = sol::lookup(panelNode, "ad");
    // Two nodes are called "cross", so each is looked up below its own parent: this one under the
    // picture, policyClose under "modal".
    promoClose = sol::lookup(promoPicture, "cross");
    newAppsButton = sol::lookup(panelNode, "newImg");
    newAppsImages = sol::lookup(newAppsButton, "newAppImages");
    privacyButton = sol::lookup(panelNode, "privacyBtn");
    sol::Node* modal = sol::lookup(panelNode, "modal");
    policyClose = sol::lookup(modal, "cross");
    policyLink = sol::lookup(modal, "link");
    policyOk = sol::lookup(modal, "btnOk");
    policyLink->setPosition(policyLink->position().x + 6, policyLink->position().y);

    // Nothing downloads promotion pictures in this run, so both stay out of sight.
    if (!adImageDone) {
        promoPicture->setVisible(false);
        promoPicture->setOpacity(0);
    }
    if (!thumbImageDone) {
        newAppsButton->setVisible(false);
        newAppsButton->setOpacity(0);
    }

    startupLock = true;
    disableSceneTouch();
    runAction(sol::sequence(sol::delay(4.0), sol::call([this] {
                                startupLock = false;
                                unlockUnlessExitShowing();
                            })));

    buildExitMenu();
    return true;
}

void mainAd::buildExitMenu() {
    enableSceneTouch();
    startupLock = false;
    exitShowing = false;

    auto keys = std::make_unique<sol::KeyboardListener>();
    // The lambda keeps only a weak_ptr, so it does not prolong the token's life. Once the overlay
    // is destroyed the token expires, and the raw this pointer is not used.
    keys->onKeyReleased = [this, alive = std::weak_ptr<bool>(alive_)](sol::KeyCode key) {
        if (alive.expired()) return;
        onKeyReleased(key);
    };
    sol::Director::current().dispatcher().addKeyboardListener(std::move(keys), 3);

    exitNode = placeOverlayTree(addChild(sol::nodefile::load("exitMenu.csb"), 0));
    exitTimeline = exitNode->runTimeline(sol::nodefile::loadTimeline("exitMenu.csb"));
    exitTimeline->gotoFrameAndPause(0);
    exitText = sol::lookup(exitNode, "text");
    exitYes = sol::lookup(exitText, "yes");
    exitNo = sol::lookup(exitText, "no");
    sol::Node* heading = sol::lookup(exitText, "Sprite_1");
    heading->setPosition(heading->position().x, heading->position().y + 80);
}

bool mainAd::onTouchBegan(sol::Touch& touch) {
    if (startupLock) return false;
    sol::log("inside promotion classs touch");
    const sol::Vec2 p = touch.location;

    // Panel buttons need the scene unlocked, so taps during a panel animation do nothing here. The
    // dialog part further down tests exitShowing alone, because openExit leaves scene touch
    // disabled for as long as the dialog is open.
    if (isSceneTouchEnable() && !exitShowing) {
        if (privacyButton->boundingBox().containsPoint(p) && privacyButton->isVisible()) {
            openPolicy();
            return false;
        }
        const bool onClose = hitOnScreen(policyClose, p) || hitOnScreen(policyOk, p);
        if (policyShowing && onClose) {
            closePolicy();
            return false;
        }
    }

    sol::log("inside exit touch");
    // "yes" and "no" of a dialog that is closed or closing are not there to be touched.
    if (!exitShowing) return false;
    if (hitOnScreen(exitNo, p)) {
        closeExit(true);
    } else if (hitOnScreen(exitYes, p)) {
        sol::Director& d = sol::Director::current();
        d.end();
        d.platform().endProcess(0);
    }
    return false;
}

void mainAd::onKeyReleased(sol::KeyCode key) {
    if (!isBackKey(key)) return;
    // Back closes what is open: the policy panel first, then the dialog; with nothing open it
    // opens the dialog.
    if (policyShowing && !privacyButton->isVisible() && !backHandled) {
        backHandled = true;
        closePolicy();
    } else if (exitShowing) {
        closeExit(false);
    } else {
        openExit();
    }
}

// Marks the panel as showing at once but keeps scene touch locked for the half second of the
// delay, so a second tap cannot close a panel that is still sliding in.
void mainAd::openPolicy() {
    disableSceneTouch();
    privacyButton->setVisible(false);
    policyLink->setVisible(true);
    panelTimeline->play("policyInComing", false);
    settings::set(settings::isAdShowing, true);
    policyShowing = true;
    runAction(sol::sequence(sol::delay(kCloseDelay), sol::call([this] {
                                unlockUnlessExitShowing();
                                enableMenu();
                            })));
}

// policyShowing drops immediately, so the close buttons stop answering, while the stored
// isAdShowing flag stays true until the delay has passed.
void mainAd::closePolicy() {
    disableSceneTouch();
    privacyButton->setVisible(false);
    policyLink->setVisible(false);
    policyShowing = false;
    panelTimeline->play("policyOutGoing", false);
    runAction(sol::sequence(sol::delay(kCloseDelay), sol::call([this] {
                                unlockUnlessExitShowing();
                                settings::set(settings::isAdShowing, false);
                                enableMenu();
                            })));
}

// Schedules no unlock of its own: closeExit does that.
void mainAd::openExit() {
    exitTimeline->play("exitIn", false);
    exitShowing = true;
    SendMessageWithParams("hideAd");
    privacyButton->setVisible(false);
    // Also closes an open panel. With the flag cleared, the next back key goes to closeExit rather
    // than to the policy branch.
    policyShowing = false;
    panelTimeline->play("policyOutGoing", false);
    disableSceneTouch();
    disableMenu();
}

// "no" passes true and always sends "hideAd"; the back key passes false and sends it only while
// loading or on the main scene. exitShowing has to drop before the delayed unlock runs, or scene
// touch would stay locked. If the dialog is reopened 0.3 seconds after closing, the unlock due at
// 0.5 finds the flag true again and leaves the lock in place.
void mainAd::closeExit(bool alwaysHideAd) {
    exitShowing = false;
    // Read afresh at each close because the Java side can change it at run time; onMain was read
    // once, in init.
    onLoading = settings::get(settings::isOnLoading);
    if (alwaysHideAd || onLoading || onMain) SendMessageWithParams("hideAd");
    exitTimeline->play("exitOut", false);
    runAction(sol::sequence(sol::delay(kCloseDelay), sol::call([this] {
                                unlockUnlessExitShowing();
                                enableMenu();
                            })));
}

// The delayed unlocks of the panel and the dialog may come due after the dialog was opened
// (again); the menu under an open dialog must stay locked.
void mainAd::unlockUnlessExitShowing() {
    if (!exitShowing) enableSceneTouch();
}

void mainAd::enableMenu() {
    if (menu_) menu_->setEnabled(true);
}

void mainAd::disableMenu() {
    if (menu_) menu_->setEnabled(false);
}

} // namespace lagovine
