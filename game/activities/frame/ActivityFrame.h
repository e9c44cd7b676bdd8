// The skeleton the six activity scenes share: a scene with a physics world and one activity
// layer; listeners, home/next/sound buttons, hint hand, emitters, exit layer, the entering
// sequence, the common head of the touch handlers and the hand-off to the reward popup.
// An activity adds only its own nodes, steps and hit tests through the hooks below.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Scene.h"
#include "game/ads/loadAd.h"
#include "game/app/SceneFactory.h"

#include <functional>
#include <initializer_list>
#include <memory>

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

// One row of the table of differences between the activity scenes.
struct ActivityConfig {
    enum class Next { Plain, Gated, None };

    const char* rootFile;
    const char* startSound;
    double firstDelay;
    sol::Vec2 nextPosition;
    sol::Vec2 homePosition;
    sol::Vec2 soundPosition;
    int handPointerOnHome;                  // stored under "HandPointerPosition" by home
    int activityNumber;                     // for the reward popup; 0 when the scene shows none
    const char* handPointerChild = nullptr; // hint hand in the root file, if any
    const char* handPointerFile = nullptr;
    const char* handPointerLoop = nullptr; // if set: the hand starts hidden, looping this
    Next next = Next::Plain; // Gated: leaves only after the rewarded unlock; None: no button
    bool interstitial = true;
    bool frameEmitters = true;           // the dress-up scene builds its own
    bool buttonsOnlyWhenVisible = false; // the dress-up scene hides its buttons for the photo
    std::unique_ptr<sol::Scene> (*nextScene)() = nullptr;
};

class ActivityFrame : public loadAd {
public:
    explicit ActivityFrame(const ActivityConfig& config) : config_(config) {}

    // Frame set-up, the scene's own tree (buildScene), then LoadButton; false when the base
    // layer cannot be initialised.
    bool init(sol::PhysicsWorld* world);
    void setPhyWorld(sol::PhysicsWorld* world);
    void LoadButton();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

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
    // Restarts the celebration burst.
    void celebrate();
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
};

// createScene for activity class T: a scene with a physics world holding T's layer.
template <class T> std::unique_ptr<sol::Scene> createActivityScene(const char* className) {
    auto scene = sol::Scene::createWithPhysics();
    sol::PhysicsWorld* world = scene->physicsWorld();
    return sceneWithLayer(std::move(scene), T::create(world), className);
}

} // namespace lagovine
