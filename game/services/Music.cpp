/*
 * Keeps the music switch, the engine's volume and the button picture in step. Music is silenced
 * through its volume and not stopped, so it runs on unheard and returns at once when switched on.
 * The switch lives in the store, from which each new Music object takes its own copy.
 */
#include "game/services/Music.h"

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Director.h"
#include "engine/scene/Menu.h"
#include "game/app/settings.h"

namespace lagovine {
namespace {
constexpr const char* kOnPicture = "soundOn.png";
constexpr const char* kOffPicture = "soundOff.png";

sol::Audio& audio() {
    return sol::Director::current().audio();
}
} // namespace

Music::Music() : store(&sol::Store::shared()) {
    soundOn = store->getBool(settings::soundState.name, settings::soundState.absent);
    effectOn = store->getBool(settings::effectState.name, settings::effectState.absent);
    audio().setBackgroundMusicVolume(soundOn ? 1.0f : 0.0f);
}

void Music::playbackGroundMusic(const std::string& file) {
    // A file refused here is not remembered: switching music on later only raises the volume, so
    // the caller has to ask for the file again.
    if (!soundOn) return;
    audio().playBackgroundMusic(file, true);
}

void Music::playEffect(const std::string& file, bool loop) {
    // Stays set when a one-shot effect follows a loop, since the loop may still be sounding.
    loopStarted = loopStarted || loop;
    audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void Music::stopAllEffect() {
    loopStarted = false;
    // Reaches every effect of the engine, including those started through other Music objects,
    // whose loop flags stay as they are.
    audio().stopAllEffects();
}

void Music::addSoundButton(float x, float y, sol::Node* layer) {
    if (!layer) return;
    const char* picture = soundOn ? kOnPicture : kOffPicture;
    // The callback keeps a pointer to this object, so the Music must live as long as the button
    // can be touched.
    auto item =
        std::make_unique<sol::MenuItemImage>(picture, picture, [this](sol::MenuItemImage* touched) {
            if (touched == soundButton) toggleSound();
        });
    item->setPosition(x, y);
    auto menu = std::make_unique<sol::Menu>();
    menu->setPosition(0, 0);
    // Both pointers only observe: the menu owns the item and the layer owns the menu.
    soundButton = menu->addItem(std::move(item));
    soundMenu = layer->addChild(std::move(menu), 2);
}

void Music::toggleSound() {
    // Read afresh at each touch, because other layers change the lock after this object is built.
    const bool unlocked = store->getBool(settings::touchState.name, settings::touchState.absent);
    if (soundButton) {
        soundButton->runAction(sol::sequence(
            std::make_unique<sol::EaseCubicInOut>(std::make_unique<sol::ScaleTo>(0.2, 0.8f)),
            std::make_unique<sol::EaseCubicInOut>(std::make_unique<sol::ScaleTo>(0.2, 1.0f))));
    }
    if (!unlocked) return; // a locked scene only lets the button bounce
    soundOn = !soundOn;
    store->setBool(settings::soundState.name, soundOn);
    audio().setBackgroundMusicVolume(soundOn ? 1.0f : 0.0f);
    if (soundButton) {
        const char* picture = soundOn ? kOnPicture : kOffPicture;
        soundButton->setNormalImage(picture);
        soundButton->setSelectedImage(picture);
    }
}

void Music::showSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(true);
    soundMenu->setEnabled(true);
}

void Music::hideSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(false);
    soundMenu->setEnabled(false);
}

} // namespace lagovine
