/*
 * Plays the game's sound through the mixer and turns each call into a no-op when no device could
 * be opened. Music is loaded anew for each request and one piece is held at a time, while effects
 * are loaded on first use and kept until destruction.
 */
#include "hosts/desktop/SdlAudio.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace lagovine::desktop {

SdlAudio::SdlAudio(std::function<std::string(const std::string&)> resolve)
    : resolve_(std::move(resolve)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        sol::log("audio: no sound device (%s); playing silently", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        sol::log("audio: cannot open the mixer (%s); playing silently", Mix_GetError());
        return;
    }
    // At most 16 effects sound together; with all channels busy the next playEffect gets no
    // channel and returns 0.
    Mix_AllocateChannels(16);
    open_ = true;
}

// Playback stops before its data is freed, and the data is freed while the mixer is still open.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    const std::string path = resolve_(file);
    // Loaded before the old piece is halted, so a missing or broken file leaves the current music
    // playing.
    Mix_Music* m = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!m) {
        sol::reportAssetProblem("audio: music %s cannot be played (%s)", file.c_str(),
                                path.empty() ? "not found" : Mix_GetError());
        return;
    }
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = m;
    Mix_VolumeMusic(static_cast<int>(volume_ * MIX_MAX_VOLUME));
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    // Kept even without a device and applied again when music starts; 0.5 becomes 64 of the
    // mixer's 128.
    volume_ = volume;
    if (open_) Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    const std::string path = resolve_(file);
    Mix_Chunk* c = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!c)
        sol::reportAssetProblem("audio: effect %s cannot be played (%s)", file.c_str(),
                                path.empty() ? "not found" : Mix_GetError());
    // Null is stored as well, so the lookup above finds it next time and does not try the file
    // again.
    chunks_[file] = c; // a broken file is reported once, then skipped
    return c;
}

// Pitch and pan are ignored. The result is a running number, not a mixer channel, and 0 means
// nothing was played.
unsigned SdlAudio::playEffect(const std::string& file, bool loop, float, float, float gain) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;
    // Set for each effect, since a channel keeps the volume of whatever it played before.
    Mix_Volume(channel, static_cast<int>(gain * MIX_MAX_VOLUME));
    return nextId_++;
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::pauseAll() {
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

} // namespace lagovine::desktop
