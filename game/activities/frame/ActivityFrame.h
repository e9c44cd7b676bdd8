// The skeleton the six activity scenes share: a scene with a physics world and one activity
// layer; listeners, home/next/sound buttons, hint hand, emitters, exit layer, the entering
// sequence, the common head of the touch handlers and the hand-off to the reward popup.
// A new activity starts like this (the rest of its folder holds only its own rules):
//   class GamePlaySceneX : public ActivityScene<GamePlaySceneX, Activity::X> {
//   protected:
//       bool buildScene() override;          // look up boards, run board timelines, fill Tools
//       void firstStep() override;           // the step after the row's first delay
//       bool touchBegan(sol::Vec2 p) override; // picks: firstPickable, pickUp
//       void touchMoved(sol::Vec2 p) override; // follow, reaches, land, runSteps
//       void touchEnded(sol::Vec2 p) override; // jumpBack for every tool still dragging
//   };
// ActivityScene gives it its row of the table, GamePlaySceneX::createScene and ::create.
// Hit tests and board helpers are in Boards.h, the draggable tool in Tool.h.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Scene.h"
#include "game/activities/frame/ActivityConfig.h"
#include "game/activities/frame/Boards.h"
#include "game/activities/frame/Tool.h"
#include "game/ads/loadAd.h"
#include "game/app/SceneFactory.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace sol {
class ParticleEmitter;
class PhysicsWorld;
class Sprite;
class Timeline;
struct Touch;
} // namespace sol

namespace lagovine {

class exitMenu;
class LevelUp;

class ActivityFrame : public loadAd {
public:
    // The frame keeps a reference to its row: rows of activityRow live as long as the program.
    explicit ActivityFrame(const ActivityConfig& config) : config_(config) {}
    ActivityFrame(const ActivityConfig&&) = delete;

    // Frame set-up, the scene's own tree (buildScene), then LoadButton; false when the base
    // layer cannot be initialised.
    bool init(sol::PhysicsWorld* world);
    void setPhyWorld(sol::PhysicsWorld* world);
    void LoadButton();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Next leaves the scene's pending steps running through the fade; a loop one of them
    // started would go on sounding in the next activity, so the scene ends it as it goes.
    void onExit() override;

    // The node tree of the scene's root file; what the main timeline plays on.
    [[nodiscard]] sol::Node* rootNode() const { return mainNode; }

    // Level-up hand-off: buttons away, popup added at z 20 and shown.
    void showLevelUp();

    struct Step {
        double delay;
        std::function<void()> action;
    };
    // A timed chain on this layer: each step runs its delay after the one before it. Stopping
    // the layer's actions (home) cancels every pending step.
    void runSteps(std::initializer_list<Step> steps);

protected:
    // Builds the scene's nodes and members; runs after the frame set-up, before LoadButton.
    virtual bool buildScene() { return true; }
    // The entering sequence after the start sound: by default the first delay, then firstStep.
    virtual void runEnteringSequence();
    virtual void firstStep() {}
    // The scene's own handlers, after the common head; touchBegan's result is the claim.
    virtual bool touchBegan(sol::Vec2 p) { return true; }
    virtual void touchMoved(sol::Vec2 p) {}
    virtual void touchEnded(sol::Vec2 p) {}

    // The point of a touch in this layer's space.
    [[nodiscard]] sol::Vec2 layerPoint(const sol::Touch& touch) const;
    // The touch being handled in GL (world) coordinates, for tests in a panel's own space
    // (boxHasIn); valid inside the touch hooks.
    [[nodiscard]] sol::Vec2 touchGL() const { return touchGL_; }
    // Restarts the celebration burst.
    void celebrate();
    // The click every pick-up and tap of a button starts with: "sounds/selection.mp3".
    void click();
    // Plays folder + n + ".mp3" once, n = rand() % modulo.
    void playRandomClip(const std::string& folder, int modulo);
    // Click, then the tool's pick (Tool::pick).
    void pickUp(Tool& tool);
    // A tool let go away from its target: the scene is busy, the tool is no longer dragging
    // and is at its home at once (home scale, hidden, as the tool says); after its release
    // delay the scene is free again and the tool's indicator loops. Does nothing and returns
    // false unless the tool is being dragged.
    bool jumpBack(Tool& tool);
    [[nodiscard]] const ActivityConfig& config() const { return config_; }

    sol::PhysicsWorld* phyWorld = nullptr;
    sol::Node* mainNode = nullptr;
    sol::Timeline* mainTimeline = nullptr;
    bool busy = false;
    sol::Sprite* homeButton = nullptr;
    sol::Sprite* nextButton = nullptr;
    exitMenu* exitLayer = nullptr;
    sol::Node* handPointer = nullptr;
    sol::Timeline* handPointerTimeline = nullptr;
    sol::ParticleEmitter* endSceneEmitter = nullptr;
    sol::ParticleEmitter* moveEmitter = nullptr;
    sol::ParticleEmitter* dressExpEmitter = nullptr;
    sol::Sprite* frameSprite = nullptr;
    LevelUp* levelUp = nullptr;

private:
    bool onTouchBegan(sol::Touch& touch);
    void onTouchMoved(sol::Touch& touch);
    void onTouchEnded(sol::Touch& touch);
    bool hits(const sol::Node* button, sol::Vec2 p) const;
    void leaveHome();
    void leaveNext();

    const ActivityConfig& config_;
    sol::Vec2 touchGL_;
};

// The voice clip folder + n + ".mp3" with n = rand() % modulo, e.g.
// randomClip("sounds/NailSalonExp/", 7).
[[nodiscard]] std::string randomClip(const std::string& folder, int modulo);

// createScene for activity class T: a scene with a physics world holding T's layer.
template <class T> std::unique_ptr<sol::Scene> createActivityScene(const char* className) {
    auto scene = sol::Scene::createWithPhysics();
    sol::PhysicsWorld* world = scene->physicsWorld();
    return sceneWithLayer(std::move(scene), T::create(world), className);
}

// An activity scene's class: Self is the scene, A its activity, whose row (ActivityRows.cpp)
// it is built from and which names it.
template <class Self, Activity A> class ActivityScene : public ActivityFrame {
public:
    ActivityScene() : ActivityFrame(activityRow(A)) {}
    static std::unique_ptr<sol::Scene> createScene() {
        return createActivityScene<Self>(activityRow(A).className);
    }
    static std::unique_ptr<Self> create(sol::PhysicsWorld* world) {
        return createLayer<Self>(world);
    }
};

} // namespace lagovine
