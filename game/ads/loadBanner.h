// The lowest layer class of the game: asks for a banner and, once the Java side has reported
// its height, squeezes a scene layer vertically so the banner does not cover the game.
#pragma once

#include "engine/scene/Layer.h"

namespace lagovine {

class loadBanner : public sol::Layer {
public:
    // Scales at once when a banner height is known; otherwise asks for a banner.
    void loadBannerAd(sol::Layer* layer);
    // Squeezes the layer under a known banner (and sends "showAd"), or asks for a banner
    // when one is allowed, or does nothing.
    void setSceneScale(sol::Layer* layer);
    // Sends "loadAdMobBanner" {"bundleid": "loadADMob"}.
    void setScale();

protected:
    sol::Layer* bannerLayer = nullptr;
};

} // namespace lagovine
