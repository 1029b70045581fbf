/*
 * Runs SdlAudio against the real mixer and looks at the result through SDL_mixer's own queries:
 * which channels play, at what volume, and with which clip. The fixture writes a long tone, an
 * unreadable file and a path with nothing behind it, then opens the service on the dummy driver,
 * which must be chosen before opening. Sounds share a fixed set of channels, while the loop and
 * the music each have a place of their own. Two tests outside the fixture cover a machine with no
 * audio device and the loading of the game's own sound files, so they set up and clear the shared
 * engine state themselves.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "framework/managers/ClipLength.h"
#include "platform/sdl/SdlAudio.h"
#include "support/FreshEngineTest.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes the lowest bytes of the value, least significant first, as the WAV format wants them
// whatever the machine's own order. For example 22050 (0x5622) in four bytes becomes 22 56 00 00.
void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A quiet mono 16-bit wave, long enough to be still playing when a test looks.
void WriteWave(const fs::path& path, double seconds) {
    constexpr uint32_t rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts everything after its own field: the 44-byte header less its first 8
    // bytes, plus two bytes per sample. Twenty seconds make 441000 samples, so 882000 bytes of
    // data and a size of 882036.
    Put(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, rate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // mono 16-bit and must change together with it.
    Put(out, rate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out << "data";
    Put(out, frames * 2, 4);
    // A ramp from 0 to 252 repeated every 64 samples, tiny against the 16-bit peak of 32767.
    for (uint32_t i = 0; i < frames; ++i) Put(out, static_cast<uint32_t>(i % 64) * 4, 2);
}

// Runs against SDL's dummy output, which needs no sound card (whatever SDL_AUDIODRIVER says).
class SdlAudioTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        sink = engine::Log::Instance().Capture();
        // The process id keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("sdl_audio_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        tone = (dir / "tone.wav").generic_string();
        // Twenty seconds, so that no sound ends by itself and frees its channel while a test is
        // counting.
        WriteWave(tone, 20.0);
        garbage = (dir / "garbage.wav").generic_string();
        std::ofstream(garbage) << "not a sound at all";
        missing = (dir / "missing.wav").generic_string();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audio = SdlAudio::Open();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        // The service closes before the driver hint is cleared and the files it loaded are
        // deleted.
        audio.reset();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        fs::remove_all(dir);
        FreshEngineTest::TearDown();
    }

    std::shared_ptr<engine::MemoryLogSink> sink;
    fs::path dir;
    std::string tone;
    std::string garbage;
    std::string missing;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, SoundsPlayOverEachOtherEachAtItsOwnVolume) {
    audio->PlaySound(tone, 0.5f);
    audio->PlaySound(tone, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 2);
    // Passing -1 asks for the volume without changing it. On an idle mixer the sounds take
    // channels 0 and 1 in turn, and 0.5 of the mixer's 128 steps gives 64.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);

    // Must reach the sounds already playing, not only later ones.
    audio->SetSoundVolume(0.0f);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Mix_Volume(1, -1), 0);
}

TEST_F(SdlAudioTest, VolumesAreClampedToTheRange) {
    struct Case {
        float volume;
        int mixer;
    };
    // 0.3 * 128 is 38.4, which gives 38. Not-a-number needs its own row because it compares false
    // with both ends of the range, so a plain clamp can let it through.
    const std::vector<Case> cases = {
        {2.0f, MIX_MAX_VOLUME}, {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0.3f, 38}};
    for (const Case& c : cases) {
        // Frees every channel, so the next sound lands on channel 0 again, where the volume is
        // read.
        Mix_HaltChannel(-1);
        audio->PlaySound(tone, c.volume);
        audio->PlayMusic(tone, c.volume);
        EXPECT_EQ(Mix_Volume(0, -1), c.mixer) << c.volume;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.volume;
    }
}

TEST_F(SdlAudioTest, WhenEveryChannelIsBusyTheOldestMakesWay) {
    for (int i = 0; i < SdlAudio::kChannels; ++i) audio->PlaySound(tone, 0.1f);
    audio->PlaySound(tone, 0.9f);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels);
    int loud = 0;
    for (int channel = 0; channel < SdlAudio::kChannels; ++channel) {
        // The new sound sits at 115 and the old ones at about 13, so volume alone tells them
        // apart. A count of one shows that the new sound got a channel and that the old ones were
        // not changed.
        if (Mix_Volume(channel, -1) == std::lround(0.9f * MIX_MAX_VOLUME)) ++loud;
    }
    EXPECT_EQ(loud, 1) << "the new sound plays, in place of one old one";
}

TEST_F(SdlAudioTest, AClipIsLoadedOnceAndKept) {
    audio->PlaySound(tone, 1.0f);
    audio->PlayMusic(tone, 1.0f);
    audio->StopMusic();
    // With the file gone, the second round can only work from what the service kept. Sound and
    // music are both played before this because each is loaded in its own way.
    fs::remove(tone);
    audio->PlaySound(tone, 1.0f);
    audio->PlayMusic(tone, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_FALSE(sink->Contains("cannot load"));
}

TEST_F(SdlAudioTest, AMissingOrUnreadableFileIsReportedOnceAndSilent) {
    // One file fails on opening and the other on decoding; both must end the same way.
    for (const std::string& bad : {missing, garbage}) {
        sink->Clear();
        audio->PlaySound(bad, 1.0f);
        audio->PlaySound(bad, 1.0f);
        // A good tune is started first, so the silence expected below shows that a failed request
        // also stops what was playing.
        audio->PlayMusic(tone, 1.0f);
        audio->PlayMusic(bad, 1.0f);
        audio->PlayMusic(bad, 1.0f);
        EXPECT_EQ(Mix_Playing(-1), 0) << bad;
        EXPECT_EQ(Mix_PlayingMusic(), 0) << bad;
        // Sound and music failures are reported separately, so each has its own single message
        // after two tries.
        EXPECT_EQ(sink->Count("SdlAudio: cannot load sound " + bad), 1u) << bad;
        EXPECT_EQ(sink->Count("SdlAudio: cannot load music " + bad), 1u) << bad;
    }
}

TEST_F(SdlAudioTest, MusicPlaysUntilStoppedAndFollowsItsVolume) {
    audio->PlayMusic(tone, 0.5f);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio->SetMusicVolume(0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "music off keeps the tune running, silently";
    audio->StopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio->PlayMusic(tone, 1.0f);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the same tune starts again after a stop";
}

TEST_F(SdlAudioTest, TheLoopHasAChannelOfItsOwnAndFollowsTheSoundVolume) {
    audio->PlayLoop(tone, 0.5f);
    ASSERT_EQ(Mix_Playing(SdlAudio::kLoopChannel), 1);
    EXPECT_EQ(Mix_Volume(SdlAudio::kLoopChannel, -1), MIX_MAX_VOLUME / 2);
    // One sound more than there are channels, so the service has to cut one off. The total still
    // comes to kChannels plus the loop.
    for (int i = 0; i <= SdlAudio::kChannels; ++i) audio->PlaySound(tone, 0.1f);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels + 1) << "a burst of sounds never cuts the loop off";

    // Remembers which clip the loop channel holds. Asking for the same loop again must keep that
    // clip and change only the volume.
    Mix_Chunk* const looping = Mix_GetChunk(SdlAudio::kLoopChannel);
    audio->PlayLoop(tone, 1.0f);
    EXPECT_EQ(Mix_GetChunk(SdlAudio::kLoopChannel), looping);
    EXPECT_EQ(Mix_Volume(SdlAudio::kLoopChannel, -1), MIX_MAX_VOLUME) << "the same clip carries on, louder";
    audio->SetSoundVolume(0.0f);
    EXPECT_EQ(Mix_Volume(SdlAudio::kLoopChannel, -1), 0);

    audio->StopLoop();
    EXPECT_EQ(Mix_Playing(SdlAudio::kLoopChannel), 0);
    // The loop has just been stopped, so a file that cannot be loaded must leave its channel
    // silent.
    audio->PlayLoop(missing, 1.0f);
    EXPECT_EQ(Mix_Playing(SdlAudio::kLoopChannel), 0);
    EXPECT_EQ(sink->Count("SdlAudio: cannot load sound " + missing), 1u);
}

TEST(SdlAudioDevice, WithoutAnAudioDeviceThereIsNoServiceAndTheReasonIsLogged) {
    // No fixture here, so the test clears the engine's singletons itself, before and after.
    engine::SingletonRegistry::ResetAll();
    auto sink = engine::Log::Instance().Capture();
    // The override priority matters: a driver named in the environment could otherwise open and
    // hide the failure.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);
    EXPECT_EQ(CreateSdlAudio(), nullptr);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Warning, "SdlAudio: no audio"));
    engine::SingletonRegistry::ResetAll();
}

// The game's own sounds: found by name as the sound manager asks for them, and loadable.
TEST(GameSounds, EverySoundTheGamePlaysIsFoundAndLoads) {
    engine::SingletonRegistry::ResetAll();
    // Finds the assets from this source file's own path, two folders up, so the sources must still
    // be where they were compiled.
    engine::Resources::Instance().SetRoot(fs::path(__FILE__).parent_path() / ".." / ".." / "assets");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    // The mixer is opened directly, without SdlAudio, because Mix_LoadWAV converts to the open
    // device's format and fails when there is none.
    ASSERT_EQ(Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 1024), 0);
    for (const char* name : {"UP", "Click", "click", "explosion_nuke_1", "Positive", "bgm", "Wind", "BossComing",
                             "BossDeath", "ObstacleBreak", "Income"}) {
        const std::optional<fs::path> file = engine::Resources::Instance().Locate(std::string("Sound/") + name);
        ASSERT_TRUE(file) << name;
        // On a file system that ignores case, looking for "Click" could find "click"; comparing
        // the stem catches that.
        EXPECT_EQ(file->stem().string(), name) << "the two clicks differ only in case";
        Mix_Chunk* chunk = Mix_LoadWAV(file->generic_string().c_str());
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        Mix_FreeChunk(chunk);
    }
    // The loop above has already made sure that bgm can be located, so the result is dereferenced
    // without a check.
    const std::optional<double> music = framework::AudioClipSeconds(*engine::Resources::Instance().Locate("Sound/bgm"));
    ASSERT_TRUE(music);
    EXPECT_GE(*music, 20.0);
    EXPECT_LE(*music, 40.0);
    // Undone in reverse order: the mixer closes before the audio subsystem it runs on.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    engine::SingletonRegistry::ResetAll();
}

}  // namespace
}  // namespace platform
