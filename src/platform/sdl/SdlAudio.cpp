/*
 * Plays one-shot sounds, a music stream and an ambient loop through SDL_mixer. A play request
 * turns its path into a loaded clip through the cache in Clips, sets the volume, then starts the
 * clip on a channel or on the music stream. Music and the loop also record the path they started,
 * so a repeated request can be told from a new one. Open brings up SDL audio and then the mixer
 * before an object exists, and the destructor takes them down in reverse.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Log.h"

namespace platform {

namespace {

constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
// The mixer's group of the one-shot channels, so the oldest sound (never the loop) makes way.
constexpr int kSoundGroup = 1;

// Maps 0..1 to the mixer's 0..128 with rounding: 0.35 gives 44.8, so 45. Values above 1 count as
// 1, negative ones as 0.
int MixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

std::string MixerError() { return Mix_GetError(); }

}  // namespace

// Loaded clips by file path; nullptr marks a file that failed, so it is reported only once.
struct SdlAudio::Clips {
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct MusicFree {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
    using MusicPtr = std::unique_ptr<Mix_Music, MusicFree>;

    std::unordered_map<std::string, ChunkPtr> sounds;
    std::unordered_map<std::string, MusicPtr> music;
    // This path and the loop's are set only after a successful start and cleared on stop.
    std::string playingMusic;
    std::string playingLoop;

    // The map owns the chunk, so callers must not free it. A failed load is stored as null too,
    // which means a file that turns up later is not tried again.
    Mix_Chunk* Sound(const std::string& path) {
        if (const auto it = sounds.find(path); it != sounds.end()) return it->second.get();
        ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
        if (!chunk) engine::Log::Warning("SdlAudio: cannot load sound " + path + ": " + MixerError());
        return sounds.emplace(path, std::move(chunk)).first->second.get();
    }

    Mix_Music* Music(const std::string& path) {
        if (const auto it = music.find(path); it != music.end()) return it->second.get();
        MusicPtr stream(Mix_LoadMUS(path.c_str()));
        if (!stream) engine::Log::Warning("SdlAudio: cannot load music " + path + ": " + MixerError());
        return music.emplace(path, std::move(stream)).first->second.get();
    }
};

namespace {

// A free channel, or the one that has played longest when every channel is busy.
int ChannelForSound() {
    // The scan ends before kLoopChannel, so a one-shot never lands on the loop.
    for (int channel = 0; channel < SdlAudio::kChannels; ++channel) {
        if (Mix_Playing(channel) == 0) return channel;
    }
    // Sounds may end after the scan; if none is left playing this gives -1, and PlaySound then
    // drops the sound.
    const int oldest = Mix_GroupOldest(kSoundGroup);
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("SdlAudio: no audio, playing silently: ") + SDL_GetError());
        return nullptr;
    }
    // Wave needs no decoder library; the others are welcome where installed.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        engine::Log::Warning("SdlAudio: no audio device, playing silently: " + MixerError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Channels 0 to 15 form the sound group and 16 is left out of it for the loop.
    Mix_AllocateChannels(kLoopChannel + 1);
    Mix_GroupChannels(0, kChannels - 1, kSoundGroup);
    engine::Log::Info(std::string("SdlAudio: playing through ") + SDL_GetCurrentAudioDriver());
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::make_unique<Clips>()));
}

SdlAudio::SdlAudio(std::unique_ptr<Clips> clips) : clips_(std::move(clips)) {}

SdlAudio::~SdlAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // The clips must go while the mixer is still open.
    clips_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::PlaySound(std::string_view name, float volume) {
    Mix_Chunk* chunk = clips_->Sound(std::string(name));
    if (!chunk) return;
    const int channel = ChannelForSound();
    if (channel < 0) return;
    // Set before starting, so the first samples already play at the right level.
    Mix_Volume(channel, MixerVolume(volume));
    // The last argument counts extra repeats: 0 plays the clip once, while the -1 used for music
    // and the loop repeats it without end.
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        engine::Log::Debug("SdlAudio: sound " + std::string(name) + " not played: " + MixerError());
    }
}

void SdlAudio::PlayMusic(std::string_view name, float volume) {
    const std::string path(name);
    // Set ahead of the early return, so a request for the tune already playing still changes its
    // level.
    Mix_VolumeMusic(MixerVolume(volume));
    if (path == clips_->playingMusic && Mix_PlayingMusic() != 0) return;
    Mix_Music* music = clips_->Music(path);
    if (!music) {
        // A tune that cannot be loaded also ends the previous one, rather than leaving the wrong
        // music running.
        StopMusic();
        return;
    }
    if (Mix_PlayMusic(music, -1) != 0) {
        engine::Log::Warning("SdlAudio: cannot play music " + path + ": " + MixerError());
        StopMusic();
        return;
    }
    clips_->playingMusic = path;
}

void SdlAudio::StopMusic() {
    Mix_HaltMusic();
    clips_->playingMusic.clear();
}

void SdlAudio::SetMusicVolume(float volume) { Mix_VolumeMusic(MixerVolume(volume)); }

// Channel -1 means all of them, the loop's included; music has its own volume. The level does not
// bind later sounds, as PlaySound sets its channel's volume anew.
void SdlAudio::SetSoundVolume(float volume) { Mix_Volume(-1, MixerVolume(volume)); }

void SdlAudio::PlayLoop(std::string_view name, float volume) {
    const std::string path(name);
    Mix_Volume(kLoopChannel, MixerVolume(volume));
    // The path alone is not enough: the channel must also still be playing, or the loop is started
    // again.
    if (path == clips_->playingLoop && Mix_Playing(kLoopChannel) != 0) return;
    Mix_Chunk* chunk = clips_->Sound(path);
    if (!chunk) {
        StopLoop();
        return;
    }
    if (Mix_PlayChannel(kLoopChannel, chunk, -1) < 0) {
        engine::Log::Warning("SdlAudio: cannot loop " + path + ": " + MixerError());
        StopLoop();
        return;
    }
    clips_->playingLoop = path;
}

void SdlAudio::StopLoop() {
    Mix_HaltChannel(kLoopChannel);
    clips_->playingLoop.clear();
}

std::unique_ptr<engine::IAudioService> CreateSdlAudio() { return SdlAudio::Open(); }

}  // namespace platform
