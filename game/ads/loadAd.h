// The class every scene layer derives from: banner scaling, touch lock, scene change and the
// sound helper in one layer, plus the interstitial preload of the activity scenes.
#pragma once

#include "engine/scene/Menu.h"
#include "game/services/Animations.h"
#include "game/services/Music.h"

namespace lagovine {

class loadAd : public Animations, public Music {
public:
    // Remembers layer and menu, then asks the Java side to preload an interstitial.
    void loadInterAd(sol::Layer* layer, sol::Menu* menu);
    void showAd();

protected:
    sol::Layer* adLayer = nullptr;
    sol::Menu* adMenu = nullptr;
};

} // namespace lagovine
