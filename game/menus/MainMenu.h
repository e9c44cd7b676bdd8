// The title scene.
#pragma once

#include "game/ads/loadAd.h"

#include <memory>

namespace lagovine {

class MainMenu : public loadAd {
public:
    static std::unique_ptr<sol::Scene> createScene();
    static std::unique_ptr<MainMenu> create();
    bool init() override;
};

} // namespace lagovine
