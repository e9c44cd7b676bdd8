/*
 * Makes an exit layer through a factory that yields null when the base layer fails to initialise;
 * on success the scene layer goes straight to the banner scaling.
 */
#include "game/ads/exitMenu.h"

namespace lagovine {

std::unique_ptr<exitMenu> exitMenu::createExitMenu(sol::Menu* menu, sol::Layer* layer) {
    return create(menu, layer);
}

std::unique_ptr<exitMenu> exitMenu::create(sol::Menu* menu, sol::Layer* layer) {
    auto self = std::make_unique<exitMenu>();
    if (!self->init(menu, layer)) return nullptr;
    return self;
}

bool exitMenu::init(sol::Menu* menu, sol::Layer* layer) {
    if (!Layer::init()) return false;
    menu_ = menu;
    sceneLayer_ = layer;
    setSceneScale(layer);
    return true;
}

} // namespace lagovine
