// The main menu's overlay: the privacy button with its policy panel, and the exit dialog that
// the back key opens ("yes" ends the game, "no" closes it). It never claims a touch, so every
// touch also reaches the menu below, which ignores them while the overlay has them locked.
#pragma once

#include "game/ads/loadAd.h"

#include <memory>

namespace sol {
class Timeline;
struct Touch;
enum class KeyCode;
} // namespace sol

namespace lagovine {

class mainAd : public loadAd {
public:
    // The overlay, built; null when the base layer cannot be set up. The menu may be null.
    static std::unique_ptr<mainAd> createmainAd(sol::Menu* menu, sol::Layer* layer);
    static std::unique_ptr<mainAd> create(sol::Menu* menu, sol::Layer* layer);
    bool init(sol::Menu* menu, sol::Layer* layer);
    ~mainAd() override;

    [[nodiscard]] bool isExitShowing() const { return exitShowing; }
    [[nodiscard]] bool isPolicyShowing() const { return policyShowing; }
    [[nodiscard]] bool isBackHandled() const { return backHandled; }
    [[nodiscard]] bool isStartupLocked() const { return startupLock; }

private:
    void buildExitMenu();
    bool onTouchBegan(sol::Touch& touch);
    void onKeyReleased(sol::KeyCode key);
    void openPolicy();
    void closePolicy();
    void openExit();
    void closeExit(bool alwaysHideAd);
    void unlockUnlessExitShowing();
    void enableMenu();
    void disableMenu();

    sol::Menu* menu_ = nullptr;
    sol::Layer* layer_ = nullptr;

    sol::Node* panelNode = nullptr;
    sol::Timeline* panelTimeline = nullptr;
    sol::Node* promoPicture = nullptr;
    sol::Node* promoClose = nullptr;
    sol::Node* newAppsButton = nullptr;
    sol::Node* newAppsImages = nullptr;
    sol::Node* privacyButton = nullptr;
    sol::Node* policyClose = nullptr;
    sol::Node* policyLink = nullptr;
    sol::Node* policyOk = nullptr;
    sol::Node* exitNode = nullptr;
    sol::Timeline* exitTimeline = nullptr;
    sol::Node* exitText = nullptr;
    sol::Node* exitYes = nullptr;
    sol::Node* exitNo = nullptr;

    bool startupLock = false;
    bool exitShowing = false;
    bool policyShowing = false;
    bool backHandled = false;
    bool onMain = false;
    bool onLoading = false;
    bool adImageDone = false;
    bool thumbImageDone = false;

    // The keyboard listener has a fixed priority, so it is not tied to this node: it checks
    // this token and goes quiet once the overlay is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace lagovine
