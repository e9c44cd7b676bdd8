/*
 * Builds what the activity scenes share, filters their touches and leads them out to the next
 * scene. init goes from listeners and the root tree through the subclass's buildScene to the
 * buttons, so each stage can rely on the one before. A new touch passes the common head first,
 * where home or next may take it, and only then reaches the subclass hook in layer space. The busy
 * flag, shared with subclasses, turns new touches away while a timed chain runs, but moves and
 * ends still get through.
 */
#include "game/activities/frame/ActivityFrame.h"

#include "engine/actions/Action.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"
#include "game/ads/exitMenu.h"
#include "game/app/settings.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/menus/GamePlaySceneSelection.h"
#include "game/menus/LevelUp.h"

#include <cstdlib>

namespace lagovine {
namespace {
constexpr const char* kClick = "sounds/selection.mp3";

// The activity's place in the chain, counted from 1, which the next-scene, hint and popup calls
// take.
int number(const ActivityConfig& config) {
    return activityNumber(config.activity);
}
bool hasNext(const ActivityConfig& config) {
    return !isLastActivity(number(config));
}

// Adds an emitter that stays idle until resetSystem is called on it. The layer owns it, and the
// returned pointer is only for later use.
sol::ParticleEmitter* addEmitter(sol::Node* layer, const char* file, sol::Vec2 at, int z) {
    auto* e = layer->addChild(sol::ParticleEmitter::create(file), z);
    e->setPosition(at);
    e->stopSystem();
    return e;
}
} // namespace

bool ActivityFrame::init(sol::PhysicsWorld* world) {
    if (!loadAd::init()) return false;
    sol::Director& d = sol::Director::current();
    // The cache is emptied before this scene loads its root file and sprites, so textures from the
    // scene before do not pile up.
    d.textures().removeAll();
    busy = false;
    setPhyWorld(world);
    auto contact = std::make_unique<sol::ContactListener>();
    // Nothing ever collides in these scenes.
    contact->onContactBegin = [](sol::PhysicsContact&) { return false; };
    contact->onContactPreSolve = [](sol::PhysicsContact&) { return false; };
    contact->onContactPostSolve = [](sol::PhysicsContact&) {};
    d.dispatcher().addContactListener(std::move(contact), this);
    ignoreTilting();
    // A cancelled touch is handled exactly like a released one.
    listenForTouches([this](sol::Touch& t) { return onTouchBegan(t); },
                     [this](sol::Touch& t) { onTouchMoved(t); },
                     [this](sol::Touch& t) { onTouchEnded(t); },
                     [this](sol::Touch& t) { onTouchEnded(t); });

    mainNode = addChild(sol::nodefile::load(config_.rootFile), 0);
    // With its anchor in the middle and placed at (480, 320), a 960 by 640 root has its lower left
    // corner on the layer's origin.
    mainNode->setPosition(480, 320);
    mainNode->setAnchorPoint({0.5f, 0.5f});
    mainTimeline = mainNode->runTimeline(sol::nodefile::loadTimeline(config_.rootFile));
    mainTimeline->gotoFrameAndPause(0);

    // mainNode and mainTimeline are ready for buildScene, but the buttons, the hint hand and the
    // emitters are still null there because LoadButton comes after it. A false result makes init
    // fail as well.
    if (!buildScene()) return false;
    LoadButton();
    return true;
}

void ActivityFrame::setPhyWorld(sol::PhysicsWorld* world) {
    phyWorld = world;
    const sol::Size visible = sol::Director::current().visibleSize();
    auto edge = std::make_unique<sol::Node>();
    // The edge box is centred on its node, so the node goes to the middle of the visible area to
    // put the walls on the screen's border: for 960 by 640, at (480, 320).
    edge->setPosition(visible.width / 2, visible.height / 2);
    edge->setPhysicsBody(
        sol::PhysicsBody::createEdgeBox(visible, sol::PhysicsMaterial{0.1f, 0.5f, 0.5f}, 3));
    addChild(std::move(edge));
}

void ActivityFrame::LoadButton() {
    nextButton = addChild(sol::Sprite::create("next.png"), 1);
    nextButton->setPosition(config_.nextPosition);
    // The last activity still gets a next button, shrunk to nothing, so showLevelUp can hide it
    // without a null test.
    if (!hasNext(config_)) nextButton->setScale(0);
    homeButton = addChild(sol::Sprite::create("home.png"), 1);
    homeButton->setPosition(config_.homePosition);
    addSoundButton(config_.soundPosition.x, config_.soundPosition.y, this);

    // A row with frameEmitters off skips the hint hand too. The emitter pointers then stay null,
    // which is why celebrate and the touch handlers test them.
    if (config_.frameEmitters) {
        if (const HintHand& hand = config_.hand; hand.child) {
            handPointer = sol::lookup(mainNode, hand.child);
            handPointerTimeline = runBoardTimeline(handPointer, hand.file);
            if (hand.loop) {
                handPointer->setVisible(false);
                handPointerTimeline->play(hand.loop, true);
            }
        }
        endSceneEmitter = addEmitter(this, "particles/endScene.plist", {480, 320}, 5);
        moveEmitter = addEmitter(this, "particles/moveParticle.plist", {480, 320}, 6);
        dressExpEmitter = addEmitter(this, "particles/dressExp.plist", {510, 50}, 6);
    }

    frameSprite = addChild(sol::Sprite::create("frame.png"), 20);
    frameSprite->setPosition(0, 0);
    frameSprite->setAnchorPoint({0, 0});
    frameSprite->setVisible(false);

    if (config_.interstitial) loadInterAd(this, nullptr);
}

void ActivityFrame::onEnter() {
    exitLayer = addChild(exitMenu::createExitMenu(nullptr, this), 100);
    loadAd::onEnter();
}

void ActivityFrame::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // Sound and first steps wait for the transition to finish, so the row's first delay is counted
    // from the moment the scene is fully shown.
    playEffect(config_.startSound, false);
    runEnteringSequence();
}

void ActivityFrame::onExit() {
    // Without a loop, effects still sounding are left to play out.
    if (startedLoop()) stopAllEffect();
    loadAd::onExit();
}

void ActivityFrame::runEnteringSequence() {
    runAction(sol::sequence(sol::delay(config_.firstDelay), sol::call([this] { firstStep(); })));
}

// Delays add up: steps of 2 and 1 seconds run their actions 2 and 3 seconds after the call. The
// actions are copied, so the list itself need not outlive the call.
void ActivityFrame::runSteps(std::initializer_list<Step> steps) {
    std::vector<sol::ActionPtr> chain;
    for (const Step& s : steps) {
        chain.push_back(sol::delay(s.delay));
        chain.push_back(sol::call(s.action));
    }
    runAction(std::make_unique<sol::Sequence>(std::move(chain)));
}

sol::Vec2 ActivityFrame::layerPoint(const sol::Touch& touch) const {
    return convertToNodeSpace(touch.location);
}

void ActivityFrame::celebrate() {
    if (endSceneEmitter) endSceneEmitter->resetSystem();
}

void ActivityFrame::click() {
    playEffect(kClick, false);
}

void ActivityFrame::playRandomClip(const std::string& folder, int modulo) {
    playEffect(randomClip(folder, modulo), false);
}

void ActivityFrame::pickUp(Tool& tool) {
    click();
    tool.pick();
}

bool ActivityFrame::jumpBack(Tool& tool) {
    if (!tool.dragging) return false;
    busy = true;
    // Cleared at once, so a second call for the same release returns false and starts no second
    // chain.
    tool.dragging = false;
    tool.goHome();
    // The timeline and the indicator's name are captured by value, so the delayed step uses them
    // as they were at release, whatever happens to the tool meanwhile.
    runSteps({{tool.releaseDelay, [this, timeline = tool.timeline, indicator = tool.indicator] {
                   if (timeline && !indicator.empty()) timeline->play(indicator, true);
                   busy = false;
               }}});
    return true;
}

// modulo must be above zero; 7 picks a clip from 0 to 6.
std::string randomClip(const std::string& folder, int modulo) {
    return folder + std::to_string(std::rand() % modulo) + ".mp3";
}

bool ActivityFrame::hits(const sol::Node* button, sol::Vec2 p) const {
    if (!button) return false;
    // A hidden button is gone for the child: the popup's and the photo's hide them.
    if (!button->isVisible()) return false;
    // The box is in the parent's space, so p must be a layer point and the button a direct child
    // of the layer.
    return button->boundingBox().containsPoint(p);
}

bool ActivityFrame::onTouchBegan(sol::Touch& touch) {
    if (!isSceneTouchEnable()) return false;
    touchGL_ = touch.location;
    const sol::Vec2 p = layerPoint(touch);
    // This stands ahead of the button tests, so home and next are deaf as well while the scene is
    // busy.
    if (busy) return false;
    if (hits(homeButton, p)) {
        leaveHome();
        return false;
    }
    if (hasNext(config_) && hits(nextButton, p)) {
        leaveNext();
        return false;
    }
    if (moveEmitter) {
        moveEmitter->setPosition(p);
        moveEmitter->resetSystem();
    }
    return touchBegan(p);
}

void ActivityFrame::onTouchMoved(sol::Touch& touch) {
    touchGL_ = touch.location;
    const sol::Vec2 p = layerPoint(touch);
    if (moveEmitter) moveEmitter->setPosition(p);
    touchMoved(p);
}

void ActivityFrame::onTouchEnded(sol::Touch& touch) {
    if (moveEmitter) moveEmitter->stopSystem();
    touchGL_ = touch.location;
    touchEnded(layerPoint(touch));
}

void ActivityFrame::leaveHome() {
    // Touches go off first, so a second tap cannot start another scene change. Effects are stopped
    // before the click, which would otherwise be cut off with them.
    disableSceneTouch();
    stopAllActions();
    stopAllEffect();
    click();
    // Stored before the selection scene is created, so the new value is already in place while
    // that scene is built.
    settings::set(settings::HandPointerPosition, handPointerAfter(number(config_)));
    sol::Director::current().dispatcher().removeAllListeners();
    runWithInterScene(GamePlaySceneSelection::createScene());
}

void ActivityFrame::leaveNext() {
    sol::EventDispatcher& events = sol::Director::current().dispatcher();
    if (config_.nextGated) {
        // Until the setting is true, a tap only sends the request and clicks; the player stays
        // here and must tap next again once it is set.
        if (!settings::get(settings::video10Viewed)) {
            SendMessageWithParams("callUnityAd10");
            click();
            return;
        }
        events.removeAllListeners();
        // Unlike the ungated way out, this one cancels pending steps and changes scene without the
        // inter scene.
        stopAllActions();
        stopAllEffect();
        click();
        if (SceneMaker next = activityScene(nextActivity(number(config_)))) runScene(next());
        return;
    }
    stopAllEffect();
    click();
    disableSceneTouch();
    events.removeAllListeners();
    // Pending steps of this scene are left to run out during the fade.
    if (SceneMaker next = activityScene(nextActivity(number(config_)))) runWithInterScene(next());
}

void ActivityFrame::showLevelUp() {
    // Hiding the buttons also disables them, since hits refuses an invisible node.
    homeButton->setVisible(false);
    nextButton->setVisible(false);
    hideSoundBtn();
    levelUp = addChild(LevelUp::createLevelUp(nullptr, this, number(config_)), 20);
    if (!levelUp) return;
    if (isLastActivity(number(config_))) levelUp->returncapture();
    levelUp->showLevel();
}

} // namespace lagovine
