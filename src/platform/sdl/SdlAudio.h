#pragma once

#include <memory>
#include <string_view>

#include "engine/services/ServiceInterfaces.h"

namespace platform {

// The desktop's sound output through SDL_mixer: one-shot sounds on a pool of channels, so they
// play over each other and over the music, one looping music stream, and one ambient loop on a
// channel of its own (a burst of sounds never cuts it off; the mixer repeats a loaded clip
// sample for sample, so a clip made to loop has no seam). Names are file paths
// (the game passes the located file). Each clip is loaded on first use and kept; a file that
// cannot be loaded is logged once and stays silent. Volumes are absolute, 0..1.
class SdlAudio final : public engine::IAudioService {
public:
    // Sounds that can play at once; when all are busy the oldest makes way.
    static constexpr int kChannels = 16;
    // The ambient loop's channel, after the sounds' ones.
    static constexpr int kLoopChannel = kChannels;

    // Opens the default output device; nullptr (logged) when there is none.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlaySound(std::string_view name, float volume) override;
    // The music already playing from the same file carries on (only its volume changes), so
    // returning to a screen does not restart its tune.
    void PlayMusic(std::string_view name, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    // Also applies to the sounds and the loop playing now, so switching sound off silences them
    // at once.
    void SetSoundVolume(float volume) override;
    void PlayLoop(std::string_view name, float volume) override;
    void StopLoop() override;

private:
    struct Clips;
    explicit SdlAudio(std::unique_ptr<Clips> clips);

    std::unique_ptr<Clips> clips_;
};

// The audio service for the desktop, or nullptr when no audio device opens.
std::unique_ptr<engine::IAudioService> CreateSdlAudio();

}  // namespace platform
