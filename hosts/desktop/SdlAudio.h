// Real sound through SDL2_mixer: one music channel with volume, effects with loop and stop-all.
#pragma once

#include "engine/audio/Audio.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace lagovine::desktop {

class SdlAudio final : public sol::Audio {
public:
    // resolve turns an asset name into a file path (empty when it does not exist).
    explicit SdlAudio(std::function<std::string(const std::string&)> resolve);
    ~SdlAudio() override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return volume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;
    [[nodiscard]] bool isOpen() const { return open_; }

private:
    Mix_Chunk* chunk(const std::string& file);

    std::function<std::string(const std::string&)> resolve_;
    bool open_ = false;
    float volume_ = 1.0f;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    unsigned nextId_ = 1;
};

} // namespace lagovine::desktop
