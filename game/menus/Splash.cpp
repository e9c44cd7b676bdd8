/*
 * Puts the stored advert state back to its start values, then shows a bar driven by delays alone,
 * not by real loading. init closes the touch lock and takes the first step; makeLoad reschedules
 * itself until the bar is full, then opens the lock and changes scene.
 */
#include "game/menus/Splash.h"

#include "engine/actions/Action.h"
#include "engine/platform/Director.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/timeline/NodeFile.h"
#include "game/app/SceneFactory.h"
#include "game/app/settings.h"
#include "game/menus/MainMenu.h"

namespace lagovine {

std::unique_ptr<sol::Scene> Splash::createScene() {
    return sceneWithLayer(sol::Scene::create(), create(), "Splash");
}

std::unique_ptr<Splash> Splash::create() {
    return createLayer<Splash>();
}

bool Splash::init() {
    if (!loadAd::init()) return false;
    sol::Director::current().textures().removeAll();

    using namespace settings;
    // The reset value is the word NULL as text, so a check for an empty string does not recognise
    // it.
    for (StringKey k :
         {rulesMetaResponce, rulesExitMetaResponce, exitImagePath, adImagePath, newImagePath})
        set(k, "NULL");
    set(laodingImages, true);
    for (BoolKey k :
         {downloadAdImageComplete, downloadExitImageComplete, downloadThumbImageComplete, status})
        set(k, false);

    disableSceneTouch();
    setSceneScale(this);
    loadingNode = addChild(sol::nodefile::load("loadingSc.csb"), 20);
    loadingBar = dynamic_cast<sol::LoadingBar*>(loadingNode->findDescendant("LoadingBar_0"));
    if (!loadingBar) {
        // Without its bar the splash would never end; a hidden stand-in keeps the run going.
        sol::reportAssetProblem("loadingSc.csb: no loading bar named LoadingBar_0");
        loadingBar = loadingNode->addChild(std::make_unique<sol::LoadingBar>(""));
        loadingBar->setVisible(false);
    }
    titleParticles =
        loadingNode->addChild(sol::ParticleEmitter::create("Adloading/title.plist"), 2);
    titleParticles->setPosition(480, 426);
    titleParticles->resetSystem();
    makeLoad();
    return true;
}

void Splash::makeLoad() {
    // Counted from 0, step 66 gives 99 and step 67 asks for 100.5, so the exact comparison below
    // needs a bar that stops at 100.
    loadingBar->setPercent(loadingBar->percent() + 1.5f);
    if (loadingBar->percent() == 100.0f) {
        enableSceneTouch();
        // Must come before MainMenu::createScene, or listeners registered while the menu is built
        // would be removed too.
        sol::Director::current().dispatcher().removeAllListeners();
        runScene(MainMenu::createScene());
        return;
    }
    runAction(sol::sequence(sol::delay(0.1), sol::call([this] { makeLoad(); })));
}

} // namespace lagovine
