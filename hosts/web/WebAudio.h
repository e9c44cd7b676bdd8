// Music and effects through the page's Web Audio (page.js plays them). Browsers start sound
// only after the first touch: until then the page's audio is suspended and what the game asks
// for plays from that touch on. Names resolve to files of the pack in the page's file system.
#pragma once

#include "engine/audio/Audio.h"

#include <functional>
#include <string>

namespace lagovine::web {

class WebAudio final : public sol::Audio {
public:
    // resolve turns an asset name into a file path (empty when it does not exist).
    explicit WebAudio(std::function<std::string(const std::string&)> resolve)
        : resolve_(std::move(resolve)) {}

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return volume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

private:
    // The file's path, or empty with one log line.
    std::string path(const std::string& file, const char* kind) const;

    std::function<std::string(const std::string&)> resolve_;
    float volume_ = 1.0f;
    unsigned nextId_ = 1;
};

} // namespace lagovine::web
