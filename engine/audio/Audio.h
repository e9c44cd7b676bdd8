// One background-music channel and an effect player. Names are asset names; a missing or
// broken file is logged and skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sol {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    [[nodiscard]] virtual float backgroundMusicVolume() const = 0;
    // Returns an id for the effect, or 0 when it could not be played.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void stopAllEffects() = 0;
    // Whole-device pause while the application is in the background (hosts call these).
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

// Remembers what was asked for; used by tests and the headless runner.
class RecordingAudio final : public Audio {
public:
    struct Event {
        enum class Kind { Music, Effect, StopAllEffects, Volume } kind;
        std::string file;
        bool loop = false;
        float value = 0;
    };
    // When exists is set, files it reports missing are logged and not recorded as played.
    explicit RecordingAudio(std::function<bool(const std::string&)> exists = {});

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return volume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;

    [[nodiscard]] const std::vector<Event>& events() const { return events_; }
    [[nodiscard]] const std::string& music() const { return music_; }
    // Effects started with loop and not stopped since.
    [[nodiscard]] const std::vector<std::string>& loopingEffects() const { return looping_; }
    void clear() { events_.clear(); }
    std::function<void(const Event&)> onEvent;

private:
    std::function<bool(const std::string&)> exists_;
    std::vector<Event> events_;
    std::vector<std::string> looping_;
    std::string music_;
    float volume_ = 1.0f;
    unsigned nextId_ = 1;
};

} // namespace sol
