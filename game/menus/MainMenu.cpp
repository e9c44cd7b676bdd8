#include "game/menus/MainMenu.h"

#include "game/app/SceneFactory.h"

namespace lagovine {

std::unique_ptr<sol::Scene> MainMenu::createScene() {
    return sceneWithLayer(sol::Scene::create(), create(), "MainMenu");
}

std::unique_ptr<MainMenu> MainMenu::create() { return createLayer<MainMenu>(); }

bool MainMenu::init() { return loadAd::init(); }

} // namespace lagovine
