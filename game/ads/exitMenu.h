// The exit layer every activity scene and the selection board add on entering. It shows
// nothing and handles no input; building it applies the banner scaling to the scene layer.
#pragma once

#include "game/ads/loadAd.h"

#include <memory>

namespace lagovine {

class exitMenu : public loadAd {
public:
    static std::unique_ptr<exitMenu> createExitMenu(sol::Menu* menu, sol::Layer* layer);
    static std::unique_ptr<exitMenu> create(sol::Menu* menu, sol::Layer* layer);
    bool init(sol::Menu* menu, sol::Layer* layer);

private:
    sol::Menu* menu_ = nullptr;
    sol::Layer* sceneLayer_ = nullptr;
};

} // namespace lagovine
