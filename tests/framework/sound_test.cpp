/*
 * Follows music, loops and one-shot sounds from the sound manager to the quiet audio service,
 * first with the manager alone over small test clips, then with the whole game started cold. The
 * service records file names, volumes and start counts, which the tests read in place of hearing
 * anything. The music switch reaches the sound manager as a message and acts at once; the sound
 * switch takes effect on a loop when SetLoop is next called. Settings must be initialised for the
 * volumes to be set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "economy/FloorInfo.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "framework/bus/Send.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/flow/Launch.h"
#include "framework/managers/SoundMgr.h"
#include "framework/settings/SettingsMgr.h"
#include "game/GameWiring.h"
#include "support/FreshEngineTest.h"
#include "support/TestAssets.h"

namespace framework {
namespace {

// Looked up anew on every call, so no test holds a reference across the engine reset in SetUp.
engine::QuietAudio& SoundTestAudio() { return engine::Services::Instance().QuietAudioService(); }
SettingsMgr& SoundTestSettings() { return SettingsMgr::Instance(); }

// The sound manager over the small test clips ("fw_lang_bgm" reads as a quarter second).
class SoundSwitchTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        engine::Resources::Instance().SetRoot(tornado::test::kLanguageTestAssets);
        log = engine::Log::Instance().Capture();
        // The settings come first, so the switches and volumes are in place when the sound manager
        // starts.
        SoundTestSettings().Init();
        SoundMgr::Instance().Init();
    }
    static SoundMgr& Sound() { return SoundMgr::Instance(); }

    std::shared_ptr<engine::MemoryLogSink> log;
};

TEST_F(SoundSwitchTest, TheMusicStopsAndStartsAgainWithItsSwitch) {
    Sound().PlayMusic("fw_lang_bgm");
    ASSERT_TRUE(SoundTestAudio().musicPlaying);
    SoundTestSettings().SetOpenMusic(false);
    EXPECT_FALSE(SoundTestAudio().musicPlaying);
    SoundTestSettings().SetOpenMusic(true);
    EXPECT_TRUE(SoundTestAudio().musicPlaying);
    EXPECT_TRUE(SoundTestAudio().music.ends_with("Sound/fw_lang_bgm.wav")) << SoundTestAudio().music;
    EXPECT_FLOAT_EQ(SoundTestAudio().musicVolume, SettingsMgr::musicValue);
    // One start from PlayMusic and one from switching back on: off stops the tune and does not
    // merely mute it, and the manager remembers which tune to start.
    EXPECT_EQ(SoundTestAudio().musicStarts, 2);
}

TEST_F(SoundSwitchTest, ATuneChosenWhileMusicIsOffWaitsForTheSwitch) {
    SoundTestSettings().SetOpenMusic(false);
    Sound().PlayMusic("fw_lang_bgm");
    EXPECT_FALSE(SoundTestAudio().musicPlaying);
    // The tune is stored but not started; switching the music on later starts it without a second
    // PlayMusic.
    EXPECT_EQ(SoundTestAudio().musicStarts, 0);
    EXPECT_NEAR(Sound().GetMusicLength(), 0.25f, 1e-6f) << "the tune is known, only not heard";
    SoundTestSettings().SetOpenMusic(true);
    EXPECT_TRUE(SoundTestAudio().musicPlaying);
}

TEST_F(SoundSwitchTest, TheSwitchIsFollowedFromInitUntilClear) {
    // Other listeners may be registered too, so the test compares with the count before Clear
    // instead of expecting 0.
    const size_t before = Send::Instance().HandlerCount(SendType::OpenMusicChange);
    Sound().Clear();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::OpenMusicChange), before - 1);
    Sound().PlayMusic("fw_lang_bgm");
    // Two parts react to this switch: the settings set the volume, and the sound manager stops the
    // tune on the message. After Clear just the first still happens, so the tune plays on at
    // volume 0.
    SoundTestSettings().SetOpenMusic(false);
    EXPECT_TRUE(SoundTestAudio().musicPlaying) << "no longer listening: only the volume went to 0";
    EXPECT_EQ(SoundTestAudio().musicVolume, 0.0f);
}

TEST_F(SoundSwitchTest, TheLoopStartsOncePerClipAndFollowsTheSoundSwitch) {
    // Callers may ask for the loop in every frame; a repeated name must not start the clip again.
    for (int frame = 0; frame < 3; ++frame) Sound().SetLoop("fw_lang_bgm");
    EXPECT_TRUE(SoundTestAudio().loopPlaying);
    EXPECT_EQ(SoundTestAudio().loopStarts, 1) << "asked every frame, started once";
    EXPECT_FLOAT_EQ(SoundTestAudio().loopVolume, SettingsMgr::soundValue);

    SoundTestSettings().SetOpenSound(false);
    // The loop is stopped by this call, made with the sound off. Once the sound is back on, the
    // same name starts it afresh, which makes the second start.
    Sound().SetLoop("fw_lang_bgm");
    EXPECT_FALSE(SoundTestAudio().loopPlaying);
    SoundTestSettings().SetOpenSound(true);
    Sound().SetLoop("fw_lang_bgm");
    EXPECT_TRUE(SoundTestAudio().loopPlaying);
    EXPECT_EQ(SoundTestAudio().loopStarts, 2);

    // Another name replaces the running loop and counts as the third start. The clip name carries
    // no extension: this one is found as .ogg, the other as .wav.
    Sound().SetLoop("fw_lang_coin");
    EXPECT_TRUE(SoundTestAudio().loop.ends_with("Sound/fw_lang_coin.ogg")) << SoundTestAudio().loop;
    EXPECT_EQ(SoundTestAudio().loopStarts, 3);
    Sound().SetLoop("");
    EXPECT_FALSE(SoundTestAudio().loopPlaying);
    EXPECT_TRUE(SoundTestAudio().sounds.empty()) << "a loop is no one-shot";
}

TEST_F(SoundSwitchTest, AMissingLoopStopsTheOldOneAndIsLoggedOnce) {
    Sound().SetLoop("fw_lang_bgm");
    Sound().SetLoop("fw_lang_nothing");
    // One lookup may log more than one line, so the number after the first miss is taken as the
    // measure; five more calls must not raise it.
    const size_t reported = log->Count("Sound/fw_lang_nothing");
    EXPECT_GT(reported, 0u);
    for (int frame = 0; frame < 5; ++frame) Sound().SetLoop("fw_lang_nothing");
    EXPECT_FALSE(SoundTestAudio().loopPlaying);
    // The one start belongs to the clip that was found; the missing name adds none.
    EXPECT_EQ(SoundTestAudio().loopStarts, 1);
    EXPECT_EQ(log->Count("Sound/fw_lang_nothing"), reported) << "looked up once, not every frame";
    EXPECT_EQ(Sound().LoopName(), "fw_lang_nothing");
}

// The whole game from a cold start, with its own sounds.
class GameSoundTest : public engine::test::FreshEngineTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // 600 frames of 1/60 s are 10 seconds of game time, after which a start still in Loading
    // counts as failed.
    static constexpr int kFrameLimit = 600;

    void SetUp() override {
        FreshEngineTest::SetUp();
        // Installed before Launch is first touched, which is what starts the game.
        game::InstallGamePlan();
    }
    static GameState State() { return GameStateMgr::Instance().curState; }
    static void Frames(float seconds) {
        engine::FrameLoop loop(engine::SceneManager::Instance().Active());
        // The small margin absorbs rounding in the running sum. Frames(kFrame) makes exactly one
        // step: t is 0, then kFrame, which is no longer below kFrame - 1e-5.
        for (float t = 0; t < seconds - 1e-5f; t += kFrame) loop.Step(kFrame);
    }
    // Starts the game; true once the city is shown. The music must not start before.
    static bool ColdStartSilentUntilTheCity() {
        // Called for its effect, as creating the instance begins the launch. One frame runs before
        // the state is looked at.
        Launch::Instance();
        Frames(kFrame);
        // Silence is checked before each step while the state is Loading, so music that begins in
        // the same frame as the city is accepted. Running out of frames, or ending in a state
        // other than Main, gives false.
        for (int i = 0; i < kFrameLimit && State() == GameState::Loading; ++i) {
            if (SoundTestAudio().musicPlaying || SoundTestAudio().loopPlaying) return false;
            Frames(kFrame);
        }
        return State() == GameState::Main;
    }
    static int Played(std::string_view clip) {
        // The recorded names are compared by their end, so the folder in front of Sound/ does not
        // matter.
        const std::string file = "Sound/" + std::string(clip) + ".wav";
        return static_cast<int>(std::count_if(SoundTestAudio().sounds.begin(), SoundTestAudio().sounds.end(),
                                              [&](const engine::QuietAudio::Sound& s) { return s.name.ends_with(file); }));
    }
};

TEST_F(GameSoundTest, TheTuneStartsWithTheCityAndFollowsTheMusicSwitch) {
    ASSERT_TRUE(ColdStartSilentUntilTheCity());
    EXPECT_TRUE(SoundTestAudio().musicPlaying);
    EXPECT_TRUE(SoundTestAudio().music.ends_with("Sound/bgm.wav")) << SoundTestAudio().music;
    EXPECT_FLOAT_EQ(SoundTestAudio().musicVolume, SettingsMgr::musicValue);
    SoundTestSettings().SetOpenMusic(false);
    EXPECT_FALSE(SoundTestAudio().musicPlaying);
    SoundTestSettings().SetOpenMusic(true);
    EXPECT_TRUE(SoundTestAudio().musicPlaying);
    EXPECT_TRUE(SoundTestAudio().music.ends_with("Sound/bgm.wav"));
}

TEST_F(GameSoundTest, TheWindBlowsWhileTheCityPlaysAndFollowsTheSoundSwitch) {
    ASSERT_TRUE(ColdStartSilentUntilTheCity());
    Frames(kFrame);
    EXPECT_FALSE(SoundTestAudio().loopPlaying) << "no floor bought, no tornado";
    economy::FloorInfo* first = economy::WorldMgr::Instance().GetCurrentWorldInfo()->GetFloor(1);
    ASSERT_NE(first, nullptr);
    // Finishes the unlock directly, with no purchase, which is enough for the wind to be asked for
    // in the next frame.
    first->OnUnlockFinish();
    Frames(kFrame);
    EXPECT_TRUE(SoundTestAudio().loopPlaying);
    EXPECT_TRUE(SoundTestAudio().loop.ends_with("Sound/Wind.wav")) << SoundTestAudio().loop;
    SoundTestSettings().SetOpenSound(false);
    // The wind needs a frame to notice the switch, because the loop is asked for frame by frame;
    // the music test above needs none.
    Frames(kFrame);
    EXPECT_FALSE(SoundTestAudio().loopPlaying);
    SoundTestSettings().SetOpenSound(true);
    Frames(kFrame);
    EXPECT_TRUE(SoundTestAudio().loopPlaying);
    EXPECT_EQ(SoundTestAudio().loopStarts, 2);
}

// Each pay shows one pop-up and ticks once, also when pays come close together.
TEST_F(GameSoundTest, EveryPayShownTicksOnceAndNothingTicksWithSoundOff) {
    ASSERT_TRUE(ColdStartSilentUntilTheCity());
    struct Case {
        bool sound;
        int ticks;
    };
    for (const Case c : {Case{true, 2}, Case{false, 0}}) {
        SCOPED_TRACE(c.sound ? "sound on" : "sound off");
        SoundTestSettings().SetOpenSound(c.sound);
        // The list of sounds grows over both rounds; without clearing it, the silent round would
        // still count the 2 ticks of the first.
        SoundTestAudio().sounds.clear();
        Send::SendMsg(SendType::ShowGain, 125.0);
        Frames(2.0f);
        // No frame follows this message, so for a count of 2 its tick has to be played while
        // SendMsg runs.
        Send::SendMsg(SendType::ShowGain, 250.0);
        EXPECT_EQ(Played("Income"), c.ticks);
    }
}

}  // namespace
}  // namespace framework
