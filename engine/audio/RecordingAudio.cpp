/*
 * Turns audio requests into entries in events_ and hands each new entry to onEvent when one is
 * set. Music and effects pass the optional exists_ check first; a file that fails it is reported
 * and leaves no event.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace sol {

RecordingAudio::RecordingAudio(std::function<bool(const std::string&)> exists)
    : exists_(std::move(exists)) {}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (exists_ && !exists_(file)) {
        reportAssetProblem("audio: music %s not found; skipped", file.c_str());
        return;
    }
    music_ = file;
    events_.push_back({Event::Kind::Music, file, loop, volume_});
    if (onEvent) onEvent(events_.back());
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    volume_ = volume;
    // The event names the current music, so a reader sees which track the volume applies to.
    events_.push_back({Event::Kind::Volume, music_, false, volume});
    if (onEvent) onEvent(events_.back());
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float, float, float gain) {
    if (exists_ && !exists_(file)) {
        reportAssetProblem("audio: effect %s not found; skipped", file.c_str());
        // A missing effect returns 0 and uses up no id.
        return 0;
    }
    if (loop) looping_.push_back(file);
    events_.push_back({Event::Kind::Effect, file, loop, gain});
    if (onEvent) onEvent(events_.back());
    return nextId_++;
}

void RecordingAudio::stopAllEffects() {
    looping_.clear();
    events_.push_back({Event::Kind::StopAllEffects, {}, false, 0});
    if (onEvent) onEvent(events_.back());
}

} // namespace sol
