// The game's one sound helper: background music on/off (shared through "soundState" and the
// engine's single music channel), effects, and the sound on/off button.
#pragma once

#include <string>

namespace sol {
class Menu;
class MenuItemImage;
class Node;
class Store;
} // namespace sol

namespace lagovine {

class Music {
public:
    // Reads the stored switches and re-applies the music state to the music channel.
    Music();

    // Starts the file looped as background music, only while music is on.
    void playbackGroundMusic(const std::string& file);
    // Effects always sound, also while music is off.
    void playEffect(const std::string& file, bool loop);
    void stopAllEffect();
    // Whether a looping effect started through this object may still sound: set by a looping
    // playEffect, cleared by this object's stopAllEffect.
    [[nodiscard]] bool startedLoop() const { return loopStarted; }

    // Builds the on/off button at (x, y) in the layer's coordinates; the layer owns it.
    void addSoundButton(float x, float y, sol::Node* layer);
    void toggleSound();
    void showSoundBtn();
    void hideSoundBtn();

    [[nodiscard]] bool isSoundOn() const { return soundOn; }
    [[nodiscard]] sol::MenuItemImage* button() const { return soundButton; }

private:
    bool soundOn = false;
    bool effectOn = false;
    bool loopStarted = false;
    sol::MenuItemImage* soundButton = nullptr;
    sol::Menu* soundMenu = nullptr;
    sol::Store* store = nullptr;
};

} // namespace lagovine
