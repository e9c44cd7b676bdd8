// The loading screen: empties the cross-promotion cache of the last run, shows the title
// particles and a bar that fills 1.5 % every 0.1 s, then opens the main menu.
#pragma once

#include "game/ads/loadAd.h"

#include <memory>

namespace sol {
class LoadingBar;
class ParticleEmitter;
} // namespace sol

namespace lagovine {

class Splash : public loadAd {
public:
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<Splash> create();
    bool init() override;
    // One bar step; repeats itself every 0.1 s until the bar is full.
    void makeLoad();

private:
    sol::Node* loadingNode = nullptr;
    sol::LoadingBar* loadingBar = nullptr;
    sol::ParticleEmitter* titleParticles = nullptr;
};

} // namespace lagovine
