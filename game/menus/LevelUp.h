// The reward popup that closes an activity: a toy reward, hearts, a cheer, and three buttons
// (home, replay, next). Buttons react only once the reward sequence has played.
#pragma once

#include "game/services/Animations.h"
#include "game/services/Music.h"

#include <array>
#include <memory>

namespace sol {
class Menu;
class ParticleEmitter;
class Sprite;
class Timeline;
struct Touch;
struct TouchListener;
} // namespace sol

namespace lagovine {

class LevelUp : public Animations, public Music {
public:
    // The popup for activity `number` (1 cleaning … 6 sun bathing), for the caller to add.
    static std::unique_ptr<LevelUp> createLevelUp(sol::Menu* menu, sol::Layer* parent, int number);
    bool init(sol::Menu* menu, sol::Layer* parent, int number);

    void showLevel();
    // The last activity: no next button, the closing text.
    void returncapture();
    // Changes to activity 1 … 6 with the fade; any other number does nothing.
    void runSceneNumber(unsigned number);

    [[nodiscard]] bool isTouchReady() const { return touchReady; }

private:
    bool onTouchBegan(sol::Touch& touch);

    int sceneNumber = 0;
    sol::TouchListener* touchListener = nullptr;
    sol::Node* popupNode = nullptr;
    sol::Timeline* popupTimeline = nullptr;
    sol::Node* homeButton = nullptr;
    sol::Node* nextButton = nullptr;
    sol::Node* replayButton = nullptr;
    sol::Sprite* popupText = nullptr;
    std::array<sol::ParticleEmitter*, 2> hearts{};
    bool touchReady = false;
};

} // namespace lagovine
