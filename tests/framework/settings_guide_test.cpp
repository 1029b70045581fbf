/*
 * Checks how the settings and guide managers load their state from the key-value store at start,
 * write changes back and pass them on to audio, haptics and message listeners. Restart stands for
 * a new run of the program: the store outlives it, so a test stores a value or calls a setter,
 * restarts, and looks at what the new instance made of it. The quiet services record volumes and
 * taps, and a small recorder counts the messages sent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "framework/bus/Send.h"
#include "framework/managers/GuideMgr.h"
#include "framework/settings/SettingsMgr.h"
#include "support/FreshEngineTest.h"
#include "support/RestartManager.h"

namespace {

using engine::SystemLanguage;
using framework::GuideMgr;
using framework::MsgArgs;
using framework::Send;
using framework::SendType;
using framework::SettingsMgr;

// Counts the music and language messages. The handlers are bound to this, so the object has to
// stay at one address; the fixture holds it on the heap.
class SettingsRecorder {
public:
    SettingsRecorder() {
        Send::RegisterMsg(SendType::OpenMusicChange, framework::Handler(this, &SettingsRecorder::OnMusic));
        Send::RegisterMsg(SendType::LangChange, framework::Handler(this, &SettingsRecorder::OnLang));
    }
    int musicChanges = 0;
    int langChanges = 0;

private:
    void OnMusic(const MsgArgs&) { ++musicChanges; }
    void OnLang(const MsgArgs&) { ++langChanges; }
};

class SettingsGuideTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        // Built after the base set-up, so that it registers on the bus the test goes on to use.
        bus = std::make_unique<SettingsRecorder>();
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::Instance(); }
    engine::QuietAudio& audio() { return engine::Services::Instance().QuietAudioService(); }
    engine::QuietHaptics& haptics() { return engine::Services::Instance().QuietHapticsService(); }
    // Takes effect at the next Restart<SettingsMgr>(), since the manager looks at the device
    // language when it starts with nothing stored.
    void SetDeviceLanguage(SystemLanguage language) {
        engine::Services::Instance().QuietSystemService().language = language;
    }
    template <class Mgr>
    Mgr& Restart() { return engine::test::RestartManager<Mgr>(); }

    std::unique_ptr<SettingsRecorder> bus;
};

using SettingsMgrTest = SettingsGuideTest;
using GuideMgrTest = SettingsGuideTest;

TEST_F(SettingsMgrTest, FirstStartTakesTheDeviceLanguage) {
    struct Case {
        SystemLanguage device;
        int language;
    };
    // Chinese and ChineseSimplified share 40, while ChineseTraditional has 41. Polish, Arabic and
    // Unknown have no number of their own and get 10, the same as English.
    const Case cases[] = {
        {SystemLanguage::English, 10},
        {SystemLanguage::Chinese, 40},
        {SystemLanguage::ChineseSimplified, 40},
        {SystemLanguage::ChineseTraditional, 41},
        {SystemLanguage::German, 15},
        {SystemLanguage::French, 14},
        {SystemLanguage::Japanese, 22},
        {SystemLanguage::Thai, 36},
        {SystemLanguage::Vietnamese, 39},
        {SystemLanguage::Polish, 10},
        {SystemLanguage::Arabic, 10},
        {SystemLanguage::Unknown, 10},
    };
    for (const Case& c : cases) {
        // Each start saves its language, and a stored one wins over the device. Without emptying
        // the store the second case would still read the 10 saved by the first.
        store().DeleteAll();
        SetDeviceLanguage(c.device);
        const SettingsMgr& settings = Restart<SettingsMgr>();
        EXPECT_EQ(settings.CurLang(), c.language) << engine::SystemLanguageName(c.device);
        EXPECT_EQ(store().GetInt("CurLanguage", -1), c.language);
    }
}

TEST_F(SettingsMgrTest, StoredLanguageWinsOverTheDevice) {
    struct Case {
        int stored;
        int language;
    };
    // German would give 15, which no case below expects, so a result taken from the device would
    // show up.
    SetDeviceLanguage(SystemLanguage::German);
    auto sink = engine::Log::Instance().Capture();
    // 22 and 10 are kept, 6 is turned into 40 without a warning, and 99 and 27 are not accepted
    // and become 10.
    for (const Case c : {Case{22, 22}, Case{10, 10}, Case{6, 40}, Case{99, 10}, Case{27, 10}}) {
        store().SetInt("CurLanguage", c.stored);
        EXPECT_EQ(Restart<SettingsMgr>().CurLang(), c.language) << c.stored;
    }
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Warning, "stored language 99"));
    EXPECT_FALSE(sink->Contains("stored language 6 "));
}

TEST_F(SettingsMgrTest, SwitchesDefaultOnAndSetTheVolumes) {
    // Nothing is stored yet, so these are the defaults: the three switches on, music at 0.5 and
    // sound at 0.3.
    const SettingsMgr& settings = Restart<SettingsMgr>();
    EXPECT_TRUE(settings.OpenSound());
    EXPECT_TRUE(settings.OpenMusic());
    EXPECT_TRUE(settings.OpenVibrate());
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(audio().soundVolume, 0.3f);

    store().SetInt("OpenSound", 0);
    store().SetInt("OpenMusic", 2);  // anything but 1 is off
    store().SetInt("OpenVibrate", 0);
    const SettingsMgr& stored = Restart<SettingsMgr>();
    EXPECT_FALSE(stored.OpenSound());
    EXPECT_FALSE(stored.OpenMusic());
    EXPECT_FALSE(stored.OpenVibrate());
    // Off sets a volume of exactly 0, so plain equality is enough here.
    EXPECT_EQ(audio().musicVolume, 0.0f);
    EXPECT_EQ(audio().soundVolume, 0.0f);
}

TEST_F(SettingsMgrTest, SettersStoreAndAnnounce) {
    SettingsMgr& settings = Restart<SettingsMgr>();
    // Cleared after the restart, so messages sent while the manager starts do not count.
    bus->musicChanges = 0;
    bus->langChanges = 0;

    settings.SetOpenMusic(false);
    EXPECT_EQ(store().GetInt("OpenMusic", -1), 0);
    EXPECT_EQ(audio().musicVolume, 0.0f);
    EXPECT_EQ(bus->musicChanges, 1);
    settings.SetOpenMusic(true);
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);
    EXPECT_EQ(bus->musicChanges, 2);

    settings.SetOpenSound(false);
    EXPECT_EQ(store().GetInt("OpenSound", -1), 0);
    EXPECT_EQ(audio().soundVolume, 0.0f);
    settings.SetOpenSound(true);
    EXPECT_FLOAT_EQ(audio().soundVolume, 0.3f);
    // The two sound calls announce nothing on the music message: the count stays at the 2 reached
    // by switching music off and on.
    EXPECT_EQ(bus->musicChanges, 2);

    settings.SetCurLang(14);
    EXPECT_EQ(settings.CurLang(), 14);
    EXPECT_EQ(store().GetInt("CurLanguage", -1), 14);
    EXPECT_EQ(bus->langChanges, 1);

    // A fresh start proves that the last values were stored and not just held in memory.
    SettingsMgr& restarted = Restart<SettingsMgr>();
    EXPECT_TRUE(restarted.OpenMusic());
    EXPECT_TRUE(restarted.OpenSound());
    EXPECT_EQ(restarted.CurLang(), 14);
}

TEST_F(SettingsMgrTest, VibrationTapsOnlyWhenOn) {
    SettingsMgr& settings = Restart<SettingsMgr>();
    // The tap count runs 1, 1, 1, 2: this call taps, switching off does not, a call while off does
    // nothing, and switching on taps by itself.
    settings.PlayVibrate();
    EXPECT_EQ(haptics().lightImpacts, 1);
    settings.SetOpenVibrate(false);
    EXPECT_EQ(haptics().lightImpacts, 1);
    EXPECT_EQ(store().GetInt("OpenVibrate", -1), 0);
    settings.PlayVibrate();
    EXPECT_EQ(haptics().lightImpacts, 1);
    settings.SetOpenVibrate(true);  // switching on taps once
    EXPECT_EQ(haptics().lightImpacts, 2);
    EXPECT_EQ(store().GetInt("OpenVibrate", -1), 1);
}

TEST_F(SettingsMgrTest, LanguageNames) {
    EXPECT_EQ(SettingsMgr::languageDic.size(), 15u);
    EXPECT_EQ(SettingsMgr::languageDic.front().first, 10);
    EXPECT_EQ(SettingsMgr::GetLanguageDesc(40), "简体中文");
    EXPECT_EQ(SettingsMgr::GetLanguageDesc(41), "繁體中文");
    EXPECT_EQ(SettingsMgr::GetLanguageDesc(23), "한국어");
    EXPECT_EQ(SettingsMgr::GetLanguageDesc(37), "Türkçe");
    // 6 is accepted as a stored language and becomes 40, yet it has no description of its own;
    // like the unknown 99 it gives an empty text.
    EXPECT_EQ(SettingsMgr::GetLanguageDesc(6), "");
    EXPECT_EQ(SettingsMgr::GetLanguageDesc(99), "");
}

TEST_F(GuideMgrTest, FlagsStartFalseAndFollowTheMessages) {
    // The new manager listens on the bus from its start, which lets the messages below reach it
    // without a direct call.
    GuideMgr& guide = Restart<GuideMgr>();
    EXPECT_FALSE(guide.GuideClick());
    EXPECT_FALSE(guide.GuideDrag());
    EXPECT_FALSE(guide.GuideUpgradeTornado());

    Send::SendMsg(SendType::GuideDrag);
    EXPECT_TRUE(guide.GuideDrag());
    EXPECT_EQ(store().GetInt("GUIDE_DRAG", -1), 1);
    // Sending the message again changes nothing: the flag stays true and the stored value stays 1
    // and does not count up.
    Send::SendMsg(SendType::GuideDrag);
    EXPECT_TRUE(guide.GuideDrag());
    EXPECT_EQ(store().GetInt("GUIDE_DRAG", -1), 1);
    EXPECT_FALSE(guide.GuideClick());

    Send::SendMsg(SendType::GuideClick);
    EXPECT_TRUE(guide.GuideClick());
    // This key has no underscore, unlike the other two. A changed spelling would lose the flags
    // that players have already stored.
    EXPECT_EQ(store().GetInt("GUIDECLICK", -1), 1);

    // This flag is set by a direct call here, not by a message, and is stored in the same way.
    guide.SetGuideUpgradeTornado(true);
    EXPECT_EQ(store().GetInt("GUIDE_UPGRADE_TORNADO", -1), 1);
}

TEST_F(GuideMgrTest, FlagsSurviveARestartAndClearStopsListening) {
    // The first instance has to be listening before the message is sent; the second one then reads
    // what it stored.
    Restart<GuideMgr>();
    Send::SendMsg(SendType::GuideDrag);
    GuideMgr& guide = Restart<GuideMgr>();
    EXPECT_TRUE(guide.GuideDrag());
    EXPECT_FALSE(guide.GuideClick());

    guide.Clear();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::GuideDrag), 0u);
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::GuideClick), 0u);
    // With the handlers gone the message reaches nobody, so the click flag stays false.
    Send::SendMsg(SendType::GuideClick);
    EXPECT_FALSE(guide.GuideClick());

    // A stored flag counts as set just for 1, so 2 reads as false even though the flag was true
    // before.
    store().SetInt("GUIDE_DRAG", 2);
    EXPECT_FALSE(Restart<GuideMgr>().GuideDrag());
}

}  // namespace
