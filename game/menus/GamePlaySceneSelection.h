// The board of six activities between the main menu and the activities. The sixth board is
// locked until a rewarded video was watched; a circle marks the board after the one left last.
#pragma once

#include "game/ads/loadAd.h"
#include "game/app/Activities.h"
#include "game/app/settings.h"

#include <array>
#include <memory>

namespace sol {
class ParticleEmitter;
class Sprite;
class Timeline;
struct Touch;
} // namespace sol

namespace lagovine {

class exitMenu;

class GamePlaySceneSelection : public loadAd {
public:
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<GamePlaySceneSelection> create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // Refreshes the unlock flags; hides the padlock once "video10Viewed" is true.
    void collectData(float elapsed);

private:
    bool onTouchBegan(sol::Touch& touch);
    void onTouchMoved(sol::Touch& touch);
    void onTouchEnded(sol::Touch& touch);
    // The new scene is built only after every listener is gone, so that its own survive.
    void leaveFor(SceneMaker makeScene);

    sol::Node* boardNode = nullptr;
    sol::Timeline* boardTimeline = nullptr;
    sol::Node* buttonBg = nullptr;
    sol::Timeline* buttonTimelineA = nullptr;
    sol::Timeline* buttonTimelineB = nullptr;
    std::array<sol::Node*, 6> boards{};
    sol::Node* lockNode = nullptr;
    sol::Sprite* homeSprite = nullptr;
    sol::ParticleEmitter* trailParticles = nullptr;
    exitMenu* exitLayer = nullptr;
    // "unityAdLoaded", then "video10Viewed" … "video33Viewed".
    settings::UnlockFlags unlocked{};
};

} // namespace lagovine
