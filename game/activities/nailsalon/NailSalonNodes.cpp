/*
 * Fetches a child as a sprite that the caller can give pictures to; only a null parent yields
 * null.
 */
#include "game/activities/nailsalon/NailSalonNodes.h"

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

namespace lagovine::nailsalon {

sol::Sprite* spriteChild(sol::Node* parent, const std::string& name) {
    if (!parent) {
        sol::reportAssetProblem("no node to look up \"%s\" in", name.c_str());
        return nullptr;
    }
    sol::Node* child = parent->getChildByName(name);
    if (auto* sprite = dynamic_cast<sol::Sprite*>(child)) return sprite;
    sol::reportAssetProblem("node \"%s\": %s \"%s\"", parent->name().c_str(),
                            child ? "no sprite" : "no child", name.c_str());
    auto standIn = std::make_unique<sol::Sprite>();
    standIn->setName(name);
    standIn->setVisible(false);
    return parent->addChild(std::move(standIn));
}

} // namespace lagovine::nailsalon
