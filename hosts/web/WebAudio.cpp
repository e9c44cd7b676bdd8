/*
 * Requests from the game are forwarded to the page's audio object through small JavaScript stubs.
 * Names are resolved first, and one that gives no path stops here. The stubs return nothing, so
 * the music volume and the effect ids are kept on this side.
 */
#include "hosts/web/WebAudio.h"

#include "engine/core/Log.h"

#include <emscripten.h>

namespace lagovine::web {
namespace {

// The text is copied into a JavaScript string during the call, so the caller's buffer need only
// last until it returns.
EM_JS(void, pageMusic, (const char* path, int loop, float volume),
      { Module.page.audio.music(UTF8ToString(path), !!loop, volume); });
EM_JS(void, pageMusicVolume, (float volume), { Module.page.audio.musicVolume(volume); });
EM_JS(void, pageEffect,
      (unsigned id, const char* path, int loop, float pitch, float pan, float gain),
      { Module.page.audio.effect(id, UTF8ToString(path), !!loop, pitch, pan, gain); });
EM_JS(void, pageStopEffects, (), { Module.page.audio.stopEffects(); });
EM_JS(void, pagePauseSound, (int paused), { Module.page.audio.pause(!!paused); });

} // namespace

std::string WebAudio::path(const std::string& file, const char* kind) const {
    std::string p = resolve_(file);
    if (p.empty()) sol::reportAssetProblem("audio: %s %s not found", kind, file.c_str());
    return p;
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string p = path(file, "music");
    if (!p.empty()) pageMusic(p.c_str(), loop, volume_);
}

void WebAudio::setBackgroundMusicVolume(float volume) {
    // Kept for the getter and for the next track, which starts at this volume.
    volume_ = volume;
    pageMusicVolume(volume);
}

unsigned WebAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                              float gain) {
    const std::string p = path(file, "effect");
    if (p.empty()) return 0;
    // Taken only once the file is found: a first effect gets 1, a missing one returns 0, the next
    // gets 2.
    const unsigned id = nextId_++;
    pageEffect(id, p.c_str(), loop, pitch, pan, gain);
    return id;
}

void WebAudio::stopAllEffects() {
    pageStopEffects();
}

void WebAudio::pauseAll() {
    pagePauseSound(1);
}

void WebAudio::resumeAll() {
    pagePauseSound(0);
}

} // namespace lagovine::web
