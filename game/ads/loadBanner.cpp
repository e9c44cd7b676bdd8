/*
 * Either squeezes a scene layer or requests a banner, depending on the stored scaleY flag. While
 * the flag is unset, loadBannerAd requests a banner unconditionally, but setSceneScale does so
 * only if bannerAllowed is set.
 */
#include "game/ads/loadBanner.h"

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "game/app/settings.h"
#include "game/bridge/NDKHelper.h"
#include "game/bridge/SendMessageWithParams.h"

namespace lagovine {

void loadBanner::loadBannerAd(sol::Layer* layer) {
    if (settings::get(settings::scaleY)) {
        setSceneScale(layer);
    } else {
        bannerLayer = layer;
        setScale();
    }
}

void loadBanner::setSceneScale(sol::Layer* layer) {
    const bool scaled = settings::get(settings::scaleY);
    const bool allowed = settings::get(settings::bannerAllowed);
    if (scaled) {
        SendMessageWithParams("showAd");
        const sol::Director& d = sol::Director::current();
        // Must come out in device pixels, the unit adData is stored in, or the ratio below is
        // meaningless.
        const int screen = static_cast<int>(d.scaleY() * d.winSizeInPixels().height);
        const int banner = settings::get(settings::adData);
        // The bridge stores only heights inside the screen; a store written otherwise (an
        // older run, a hand edit) must still never squeeze a scene to nothing or invert it.
        if (screen <= 0 || banner <= 0 || banner >= screen) {
            sol::log("banner: height %d on a screen of %d pixels ignored", banner, screen);
            return;
        }
        // A 100 pixel banner on an 800 pixel screen gives 1 - 100/800 = 0.875.
        const float s = 1.0f - static_cast<float>(banner) / static_cast<float>(screen);
        sol::log("ad size form java %f", static_cast<double>(banner));
        sol::log("device scene height %d", screen);
        sol::log("scale of scene %f", static_cast<double>(s));
        if (layer) {
            // Anchored at its origin corner, the layer keeps that edge in place, so the freed
            // strip lies whole at the opposite edge.
            layer->setAnchorPoint({0, 0});
            layer->setScaleY(s);
        }
    } else if (allowed) {
        bannerLayer = layer;
        setScale();
    }
}

void loadBanner::setScale() {
    SendMessageWithParams("loadAdMobBanner", sol::ValueDict{{"bundleid", "loadADMob"}});
    NDKHelper::RemoveSelectorsInGroup("bannerSel");
}

} // namespace lagovine
