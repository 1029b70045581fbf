/*
 * Feeds SdlAudio a series of waves spoiled in different ways and checks that none is reported more
 * than once per kind of load. Each entry of the damage table builds its bytes from the game's own
 * click sound, so the damage starts from a file that is really in use. The test writes those bytes
 * to a fresh file, plays it several times as sound, music and loop, stops everything and counts
 * the log messages.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "support/FreshEngineTest.h"
#include "support/ScratchDir.h"
#include "support/TestAssets.h"

// Damaged sound files through the real mixer on SDL's dummy output: each plays what it has or
// nothing, never crashes, and a file that cannot be read is reported once however often it plays.
namespace platform {
namespace {

namespace fs = std::filesystem;

// Read in binary so that no byte is changed. A file that cannot be opened gives an empty string,
// which the test's size check turns into a clear failure.
std::string ShippedClick() {
    std::ifstream in(tornado::test::kGameAssets / "Sound" / "click.wav", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct DamagedWave {
    const char* name;
    std::string (*make)(const std::string& wave);
};

// Little-endian bytes 4..7 (the RIFF size) and 40..43 (the data size in a plain header) claim
// far more than the file holds.
std::string ClaimsTooMuch(const std::string& wave) {
    std::string bytes = wave;
    // A field that does not fit inside the wave is skipped, so a short input is not written past
    // its end.
    for (size_t at : {size_t{4}, size_t{40}}) {
        if (at + 4 <= bytes.size()) bytes.replace(at, 4, "\xF0\xFF\xFF\x7F");
    }
    return bytes;
}

// A plain header is 44 bytes, so the cuts fall inside it, right after it and in the samples. The
// entries hold plain function pointers, which is why the lambdas capture nothing.
const std::vector<DamagedWave> kDamagedWaves = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"cut inside the header", [](const std::string& w) { return w.substr(0, 20); }},
    {"header only", [](const std::string& w) { return w.substr(0, 44); }},
    {"cut halfway", [](const std::string& w) { return w.substr(0, w.size() / 2); }},
    {"sizes claiming too much", ClaimsTooMuch},
    {"sizes claiming too much, cut halfway", [](const std::string& w) { return ClaimsTooMuch(w.substr(0, w.size() / 2)); }},
    {"bytes of no format", [](const std::string& w) { return std::string(w.size(), '\x5A'); }},
};

class BadContentAudioTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        sink = engine::Log::Instance().Capture();
        dir = tornado::test::ScratchPath("tornado-bad-audio");
        // Clears whatever an interrupted earlier run may have left in the folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audio = SdlAudio::Open();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        audio.reset();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        fs::remove_all(dir);
        FreshEngineTest::TearDown();
    }

    std::shared_ptr<engine::MemoryLogSink> sink;
    fs::path dir;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(BadContentAudioTest, ADamagedWavePlaysWhatItHasOrNothingAndIsReportedOnce) {
    const std::string click = ShippedClick();
    // More than a bare header, so cutting it in different places really gives different files.
    ASSERT_GT(click.size(), 44u);
    int index = 0;
    for (const DamagedWave& damaged : kDamagedWaves) {
        SCOPED_TRACE(damaged.name);
        // Every case needs a path of its own: the service remembers clips and failures by path, so
        // a reused name would bring back the previous case's result.
        const std::string path = (dir / ("damaged_" + std::to_string(index++) + ".wav")).generic_string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is played.
        std::ofstream(path, std::ios::binary) << damaged.make(click);
        sink->Clear();
        for (int play = 0; play < 3; ++play) {
            audio->PlaySound(path, 1.0f);
            audio->PlayMusic(path, 1.0f);
            audio->PlayLoop(path, 1.0f);
        }
        audio->StopLoop();
        audio->StopMusic();
        Mix_HaltChannel(-1);
        // At most one, not exactly one, because a damaged wave that still loads reports nothing.
        EXPECT_LE(sink->Count("SdlAudio: cannot load sound " + path), 1u);
        EXPECT_LE(sink->Count("SdlAudio: cannot load music " + path), 1u);
    }
}

}  // namespace
}  // namespace platform
