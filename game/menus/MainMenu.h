// The title scene: two girls by the pool, the title, the play and more-games buttons, the
// music and the sound button, with the privacy and exit overlay on top.
#pragma once

#include "engine/scene/ParticleEmitter.h"
#include "engine/timeline/Timeline.h"
#include "game/ads/loadAd.h"

#include <array>
#include <memory>

namespace sol {
class Sprite;
struct Touch;
} // namespace sol

namespace lagovine {

class mainAd;

class MainMenu : public loadAd {
public:
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<MainMenu> create();
    bool init() override;
    // Music, the sound button, the menu tree, the black band, the overlay and the banner.
    void onEnter() override;
    // The intro: welcome voice, the buttons coming in, then the title becomes touchable.
    void onEnterTransitionDidFinish() override;

    [[nodiscard]] bool isTitleReady() const { return titleReady; }
    [[nodiscard]] mainAd* overlay() const { return promotionPanel; }

private:
    bool onTouchBegan(sol::Touch& touch);
    void onTouchMoved(sol::Touch& touch);
    void onTouchEnded(sol::Touch& touch);
    void onTouchCancelled(sol::Touch& touch);
    void play();

    sol::Node* menuNode = nullptr;
    sol::Timeline* menuTimeline = nullptr;
    sol::Node* playButton = nullptr;
    sol::Node* moreButton = nullptr;
    sol::Node* titleNode = nullptr;
    sol::Timeline* playTimeline = nullptr;
    sol::Timeline* moreTimeline = nullptr;
    sol::Timeline* titleTimeline = nullptr;
    std::array<sol::Node*, 2> girls{};
    std::array<sol::Timeline*, 2> girlBreathing{};
    std::array<sol::Timeline*, 2> girlAnimation{};
    sol::ParticleEmitter* clickParticles = nullptr;
    sol::Sprite* blackBand = nullptr;
    mainAd* promotionPanel = nullptr;
    bool touchBlocked = false;
    bool titleReady = false;

    // Built in init, owned here until the layer enters and takes them into its tree.
    std::unique_ptr<sol::Node> pendingMenu_;
    std::unique_ptr<sol::ParticleEmitter> pendingParticles_;
    std::unique_ptr<sol::Timeline> pendingMenuTimeline_, pendingPlayTimeline_, pendingMoreTimeline_,
        pendingTitleTimeline_;
};

} // namespace lagovine
