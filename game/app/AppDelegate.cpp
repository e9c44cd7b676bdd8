/*
 * Starts the game and pauses or resumes its frame loop. nativeEntry fills the process-wide slot
 * with a handler; at launch that handler sets up the view and asset folders, then the stored
 * flags, and finally hands the first scene to the director. Without a director, launch still
 * reports success but stores nothing and runs no scene.
 */
#include "game/app/AppDelegate.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/app/settings.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/menus/Policy.h"

namespace lagovine {

// The function-local static is built on first call, so the slot is usable however early native
// entry runs.
std::unique_ptr<AppDelegate>& applicationSlot() {
    static std::unique_ptr<AppDelegate> slot;
    return slot;
}

void nativeEntry(void*) {
    sol::androidLog("main", "lagovine native entry: creating the application handler");
    // A repeated entry destroys the previous handler, so don't keep raw pointers to it.
    applicationSlot() = std::make_unique<AppDelegate>();
}

bool AppDelegate::applicationDidFinishLaunching() {
    sol::Director* director = sol::Director::get();
    if (!director) {
        sol::log("app: launched without an engine");
        return true;
    }
    if (!director->hasView()) director->createView("thisGame");
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    director->setDesignResolution({960, 640});
    for (const char* path : kAssetFolders)
        director->files().addSearchPath(path);
    // A photo being written when the last run was killed leaves its temporary file behind.
    sol::removeLeftoverOf(director->files().writablePath() + GamePlaySceneDressUp::kPhotoFile);
    settings::set(settings::justOnce, true);
    // Built before the two ad flags are cleared, so scene construction still sees their earlier
    // stored values.
    std::unique_ptr<sol::Scene> first = Policy::createScene();
    settings::set(settings::isAdLoaded, false);
    settings::set(settings::unityAdLoaded, false);
    SendMessageWithParams("loadAdMobBanner");
    sol::log("app delegate");
    director->runWithScene(std::move(first));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    sol::Director::current().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    sol::Director::current().startAnimation();
}

} // namespace lagovine
