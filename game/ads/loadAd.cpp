/*
 * Keeps the scene layer and menu, then removes the "AdSelectors" group before sending the
 * interstitial request over the bridge.
 */
#include "game/ads/loadAd.h"

#include "game/bridge/NDKHelper.h"
#include "game/bridge/SendMessageWithParams.h"

namespace lagovine {

void loadAd::loadInterAd(sol::Layer* layer, sol::Menu* menu) {
    adLayer = layer;
    adMenu = menu;
    showAd();
}

void loadAd::showAd() {
    NDKHelper::RemoveSelectorsInGroup("AdSelectors");
    SendMessageWithParams("loadAdMobInterstitial", sol::ValueDict{{"bundleid", "loadADMob"}});
}

} // namespace lagovine
