/*
 * Tests the text lookup by language, the component that keeps a label translated, sound playback
 * and the reading of clip lengths. A language switch goes through the settings, which store it and
 * announce it on the bus; each listening proxy then looks up its key again and rewrites its label.
 * The sound tests use a quiet audio service that records what would be played, and they move the
 * engine's time by hand to test the cool-down. The clip tests build small WAV, Ogg Vorbis and Opus
 * files byte by byte, so that the expected length follows from the numbers put in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/BuiltInComponents.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/data/RefDataMgr.h"
#include "framework/data/RefLanguage.h"
#include "framework/managers/ClipLength.h"
#include "framework/managers/LangProxy.h"
#include "framework/managers/SoundMgr.h"
#include "framework/settings/LanguageMgr.h"
#include "framework/settings/SettingsMgr.h"
#include "framework/tools/Util.h"
#include "support/FreshEngineTest.h"
#include "support/TestAssets.h"

namespace framework {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Node;
using engine::ui::Text;

using tornado::test::kGameAssets;

constexpr int kEnglish = 10;
constexpr int kGerman = 15;
constexpr int kChinese = 40;

// Registers its own address and doesn't unregister, so no language switch may follow once a
// counter has gone out of scope within a test.
class LangChangeCounter {
public:
    LangChangeCounter() { Send::RegisterMsg(SendType::LangChange, Handler(this, &LangChangeCounter::OnLang)); }
    int count = 0;

private:
    void OnLang(const MsgArgs&) { ++count; }
};

// The test language table (rows "Play", "Only Chinese", "Two\nLines", "Gold {0}",
// "Literal {{braces}}") and test sounds.
class LanguageSoundTest : public engine::test::FreshEngineTest {
protected:
    // The asset root has to be set before the table is loaded, since the table comes from there.
    // The log is captured last, so messages from loading don't disturb the checks for errors.
    void SetUp() override {
        FreshEngineTest::SetUp();
        engine::Resources::Instance().SetRoot(tornado::test::kLanguageTestAssets);
        RefDataMgr::Instance().LoadTable("language");
        log = engine::Log::Instance().Capture();
    }

    // Goes through the settings and not straight to a lookup, so listening proxies are told as
    // well and their labels change before the call returns.
    static void Use(int language) { SettingsMgr::Instance().SetCurLang(language); }

    // Without a parent the label becomes a node of the scene itself. The text is filled in before
    // a proxy is added, because a proxy without a key takes the text it finds as its key.
    Text* MakeText(const std::string& shown, Node* parent = nullptr) {
        Node* node = parent ? parent->CreateChild("Label") : scene.CreateNode("Label");
        Text* text = node->AddComponent<Text>();
        text->text = shown;
        return text;
    }

    // Shows whether proxies register once and let go again: a count that stays up after a destroy
    // means a handler is left behind.
    static size_t LangHandlers() { return Send::Instance().HandlerCount(SendType::LangChange); }

    // Lives as long as the fixture object, so proxies that a test leaves in the scene are
    // destroyed after TearDown has run.
    engine::Scene scene;
    std::shared_ptr<engine::MemoryLogSink> log;
};

// --- Language texts ---

using LanguageTextTest = LanguageSoundTest;

TEST_F(LanguageTextTest, TextsComeInTheSettingsLanguageWithTheKeyAsFallback) {
    struct Case {
        int language;
        const char* key;
        const char* text;
    };
    // In the keys with \\n the backslash and the n are two separate characters, as in the table,
    // and the lookup turns them into a real line break. This also happens when the key itself is
    // shown, as the English row proves.
    const Case cases[] = {
        {kEnglish, "Play", "Play"},
        {kChinese, "Play", "开始"},
        {6, "Play", "开始"},  // Chinese without a script reads the simplified column
        {41, "Play", "開始"},
        {kGerman, "Play", "Spielen"},
        {22, "Play", "プレイ"},
        {36, "Play", "เล่น"},
        {27, "Play", "Play"},  // a language the game does not ship reads the key column
        {kChinese, "Only Chinese", "只有中文"},
        {kGerman, "Only Chinese", "Only Chinese"},  // an empty cell shows the key
        {kChinese, "Missing row", "Missing row"},
        {kChinese, "", ""},
        {kChinese, "Two\\nLines", "第一行\n第二行"},
        {kEnglish, "Two\\nLines", "Two\nLines"},
        {kGerman, "Two\\nLines", "Zeile eins\nZeile zwei\n"},
        {kChinese, "Literal {{braces}}", "{{原样}}"},  // no arguments, no formatting
    };
    for (const Case& c : cases) {
        Use(c.language);
        EXPECT_EQ(RefLanguage::GetValue(c.key), c.text) << c.language << " " << c.key;
    }
    EXPECT_FALSE(log->Contains(LogLevel::Error, "")) << "a missing text is shown, not logged";
}

// Formatting turns doubled braces into single ones even with no arguments, where GetValue leaves
// them alone. Places may appear in another order than in the key: the German text puts {1}, the
// name, before {0}, the amount.
TEST_F(LanguageTextTest, TextsWithArgumentsAreFormatted) {
    Use(kChinese);
    EXPECT_EQ(RefLanguage::GetValueParam("Gold {0}", {12}), "金币 12");
    EXPECT_EQ(RefLanguage::GetValueParam("Literal {{braces}}", {}), "{原样}");
    EXPECT_EQ(RefLanguage::GetValueParam("Score {0}", {2.5}), "Score 2.5");  // no row: the key is the format
    Use(kGerman);
    EXPECT_EQ(RefLanguage::GetValueParam("Gold {0}", {12, "Anna"}), "Anna: 12 Gold");
    EXPECT_FALSE(log->Contains(LogLevel::Error, ""));

    // With too few arguments the place stays visible in the text and an error is logged. The check
    // for a log without errors has to come before this call.
    EXPECT_EQ(RefLanguage::GetValueParam("Gold {0}", {12}), "{1}: 12 Gold");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "no argument for {1}"));
}

TEST_F(LanguageTextTest, EveryShippedTextFormatsInEveryLanguage) {
    // Replaces the small test table with the game's own one. The size check that follows keeps the
    // loops below from passing on an empty table.
    engine::Resources::Instance().SetRoot(kGameAssets);
    RefDataMgr::Instance().LoadTable("language");
    const auto& table = RefLanguage::cacheMap();
    ASSERT_GT(table.size(), 100u);
    EXPECT_EQ(RefLanguage::GetValue("No Ad Ready!", kChinese), "广告还没准备好！");

    std::vector<int> languages{6};
    for (const auto& entry : SettingsMgr::languageDic) languages.push_back(entry.first);
    for (int language : languages) {
        for (const auto& row : table) {
            // Cleared for each row, so that a formatting error is reported for the language and
            // key that caused it.
            log->Clear();
            const std::string text = FormatText(RefLanguage::GetValue(row.key, language), {"<a0>", "<a1>"});
            EXPECT_FALSE(log->Contains(LogLevel::Error, "FormatText")) << language << ": " << row.key;
            // Each place used in the key must show its marker in the translation: for "Gold {0}"
            // the text needs <a0>, while <a1> isn't asked for. This finds translations that lost
            // an argument, which formatting alone wouldn't report.
            for (const char* place : {"{0}", "{1}"}) {
                const std::string shown = place[1] == '0' ? "<a0>" : "<a1>";
                if (row.key.find(place) == std::string::npos) continue;
                EXPECT_NE(text.find(shown), std::string::npos) << language << ": \"" << row.key << "\" drops " << place;
            }
        }
    }
}

// --- The language switch ---

TEST_F(LanguageTextTest, ASwitchStoresTheLanguageAndAnnouncesItOnce) {
    // LanguageMgr and SettingsMgr share one current language, so a switch through either is seen
    // by both, stored under the same key and announced once.
    LangChangeCounter bus;
    LanguageMgr::Instance().SetCurLang(kGerman);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), kGerman);
    EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("CurLanguage", -1), kGerman);
    EXPECT_EQ(bus.count, 1);

    SettingsMgr::Instance().SetCurLang(kChinese);
    EXPECT_EQ(bus.count, 2);
    EXPECT_EQ(SettingsMgr::Instance().CurLang(), kChinese);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), kChinese);
    EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("CurLanguage", -1), kChinese);

    // Init announces the language again although it hasn't changed, which raises the count to 3.
    // The device language has no effect here because a choice is already stored.
    engine::Services::Instance().QuietSystemService().language = engine::SystemLanguage::Japanese;
    SettingsMgr::Instance().Init();
    EXPECT_EQ(bus.count, 3);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), kChinese);  // the stored choice wins
    EXPECT_EQ(LanguageMgr::languageDic.size(), 15u);
}

// --- LangProxy ---

using LangProxyTest = LanguageSoundTest;

// The key is taken once, when the proxy is set up. Later switches start from that key and not from
// the text on show, so going from Chinese to German still finds the row "Play".
TEST_F(LangProxyTest, TakesItsTextAsKeyAndFollowsTheLanguage) {
    Text* text = MakeText("Play");
    auto* proxy = text->node().AddComponent<LangProxy>();
    EXPECT_TRUE(proxy->IsSetUp());
    EXPECT_EQ(proxy->key, "Play");
    EXPECT_EQ(text->text, "Play");
    Use(kChinese);
    EXPECT_EQ(text->text, "开始");
    Use(kGerman);
    EXPECT_EQ(text->text, "Spielen");
    EXPECT_EQ(LangHandlers(), 1u);
}

TEST_F(LangProxyTest, SetDataKeepsKeyAndArgumentsAcrossSwitches) {
    Text* text = MakeText("placeholder");
    Use(kGerman);
    // SetText adds a proxy if the label has none and hands it this key, so "placeholder" doesn't
    // become the key. Later calls reuse the same proxy, which is why one component and one handler
    // remain at the end.
    Util::SetText(text, "Gold {0}", {7, "Anna"});
    EXPECT_EQ(text->text, "Anna: 7 Gold");
    // The Chinese text uses {0} alone, so "Anna" isn't shown, but both arguments are kept for the
    // next switch.
    Use(kChinese);
    EXPECT_EQ(text->text, "金币 7");
    Util::SetText(text, "Play");
    EXPECT_EQ(text->text, "开始");
    EXPECT_TRUE(text->node().GetComponent<LangProxy>()->Args().empty());
    Use(kEnglish);
    EXPECT_EQ(text->text, "Play");
    EXPECT_EQ(text->node().GetComponents<LangProxy>().size(), 1u);
    EXPECT_EQ(LangHandlers(), 1u);
}

// Under an inactive parent the proxy isn't woken, so it neither has a key nor listens, and the
// first switch passes it by. SetData makes up for the missed setup and registers it, so the next
// switch does reach it.
TEST_F(LangProxyTest, AProxyOnANodeThatNeverWokeSetsUpOnSetData) {
    Node* hidden = scene.CreateNode("Hidden");
    hidden->SetActive(false);
    Text* text = MakeText("Play", hidden);
    auto* proxy = text->node().AddComponent<LangProxy>();
    EXPECT_FALSE(proxy->IsSetUp());
    Use(kChinese);
    proxy->SetData("Only Chinese");
    EXPECT_EQ(text->text, "只有中文");
    Use(kGerman);
    EXPECT_EQ(text->text, "Only Chinese");

    // It never woke, so it gets no OnDestroy; it must still stop listening.
    scene.DestroyImmediate(hidden);
    EXPECT_EQ(LangHandlers(), 0u);
    // A handler that was still registered would be called on the destroyed proxy here.
    Use(kChinese);
}

// Covers both ways to destroy: DestroyImmediate on the whole node takes effect at once, while
// Destroy on the component alone waits for FlushDestroyed. In the second case the label lives on
// and keeps its last text, since nothing updates it now.
TEST_F(LangProxyTest, NeverRunsAfterItsComponentIsDestroyed) {
    Text* first = MakeText("Play");
    first->node().AddComponent<LangProxy>();
    Text* second = MakeText("Play");
    second->node().AddComponent<LangProxy>();
    EXPECT_EQ(LangHandlers(), 2u);

    scene.DestroyImmediate(&first->node());
    EXPECT_EQ(LangHandlers(), 1u);
    Use(kChinese);
    EXPECT_EQ(second->text, "开始");

    scene.Destroy(second->node().GetComponent<LangProxy>());
    scene.FlushDestroyed();
    EXPECT_EQ(LangHandlers(), 0u);
    Use(kGerman);
    EXPECT_EQ(second->text, "开始");
}

// Destroys a proxy's node from inside the announcement, before the proxy's turn.
class ProxyKiller {
public:
    ProxyKiller(engine::Scene& scene, Node* victim) : scene_(scene), victim_(victim) {
        Send::RegisterMsg(SendType::LangChange, Handler(this, &ProxyKiller::OnLang));
    }

private:
    void OnLang(const MsgArgs&) {
        // The pointer is cleared after the first announcement, so a second one doesn't destroy the
        // same node twice.
        if (victim_) scene_.DestroyImmediate(victim_);
        victim_ = nullptr;
    }
    engine::Scene& scene_;
    Node* victim_;
};

TEST_F(LangProxyTest, ADestroyInsideTheAnnouncementStopsTheProxyAtOnce) {
    Text* text = MakeText("Play");
    // Has to be created before the proxy is added, so that its handler is registered first and
    // runs before the proxy's.
    ProxyKiller killer(scene, &text->node());
    text->node().AddComponent<LangProxy>();
    Use(kChinese);  // the sanitizer catches a call on the freed proxy
    EXPECT_EQ(LangHandlers(), 1u);
}

// A missing label is logged and leaves the proxy unregistered, and adding a Text later doesn't
// wake it by itself. The next SetData finds the label, completes the setup and shows the text.
TEST_F(LangProxyTest, WithoutATextItWaitsForOne) {
    Node* node = scene.CreateNode("Bare");
    auto* proxy = node->AddComponent<LangProxy>();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "LangProxy: no Text on"));
    EXPECT_FALSE(proxy->IsSetUp());
    EXPECT_EQ(LangHandlers(), 0u);

    Text* text = node->AddComponent<Text>();
    Use(kChinese);
    proxy->SetData("Play");
    EXPECT_EQ(text->text, "开始");
    EXPECT_EQ(LangHandlers(), 1u);
}

TEST_F(LangProxyTest, TemplatesNameItWithItsKey) {
    // Both registrations must come before the template is used, because components in it are named
    // by class and looked up in the registry.
    engine::RegisterBuiltInComponents();
    LangProxy::RegisterType();
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("LangProxy");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("key"), nullptr);

    const auto prefab = engine::Template::FromJson(
        R"({"name": "Title", "children": [
             {"name": "Keyed", "components": [{"class": "Text", "text": "x"}, {"class": "LangProxy", "key": "Only Chinese"}]},
             {"name": "Plain", "components": [{"class": "Text", "text": "Play"}, {"class": "LangProxy"}]}]})",
        "test/Title");
    ASSERT_NE(prefab, nullptr);
    // Switched before the template is instantiated, so the labels must be translated from the
    // start and not through an announcement. A key given in the template wins over the label's
    // text "x"; without one, the text "Play" becomes the key.
    Use(kChinese);
    Node* title = engine::Instantiate(*prefab, nullptr, &scene);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Find("Keyed")->GetComponent<Text>()->text, "只有中文");
    EXPECT_EQ(title->Find("Plain")->GetComponent<Text>()->text, "开始");
    Use(kEnglish);
    EXPECT_EQ(title->Find("Plain")->GetComponent<Text>()->text, "Play");
}

// --- Sound ---

class SoundMgrTest : public LanguageSoundTest {
protected:
    void SetUp() override {
        LanguageSoundTest::SetUp();
        SettingsMgr::Instance().Init();
    }
    engine::QuietAudio& audio() { return engine::Services::Instance().QuietAudioService(); }
    // Moves the engine's clock by one frame of this length, so cool-downs can pass without real
    // waiting.
    static void Advance(float seconds) { engine::Time::Instance().BeginFrame(seconds); }
    SoundMgr& sound() { return SoundMgr::Instance(); }
};

// Cool-downs are kept per name and run from the last sound that really started. The click is
// refused at 0.06 s and plays at 0.12 s, so the refused try didn't restart its wait. The coin,
// started at 0.06 s, is refused at 0.12 s.
TEST_F(SoundMgrTest, ASoundRepeatsOnlyAfterItsCoolDown) {
    sound().PlaySound("fw_lang_click");
    ASSERT_EQ(audio().sounds.size(), 1u);
    EXPECT_TRUE(audio().sounds[0].name.ends_with("Sound/fw_lang_click.ogg")) << audio().sounds[0].name;
    EXPECT_FLOAT_EQ(audio().sounds[0].volume, 0.3f);

    sound().PlaySound("fw_lang_click");
    Advance(0.06f);
    sound().PlaySound("fw_lang_click");
    EXPECT_EQ(audio().sounds.size(), 1u);
    sound().PlaySound("fw_lang_coin");  // another name has its own cool-down
    EXPECT_EQ(audio().sounds.size(), 2u);

    Advance(0.06f);  // 0.12 s since the click started
    sound().PlaySound("fw_lang_click");
    sound().PlaySound("fw_lang_coin");  // 0.06 s since the coin
    ASSERT_EQ(audio().sounds.size(), 3u);
    EXPECT_TRUE(audio().sounds[2].name.ends_with("fw_lang_click.ogg"));
}

TEST_F(SoundMgrTest, TheCoolDownRunsOnRealTime) {
    // With the time scale at 0, scaled time stands still. The second click can play only because
    // the cool-down measures unscaled time, so sounds keep working while the game is paused.
    engine::Time::Instance().SetTimeScale(0);
    Advance(0.01f);
    sound().PlaySound("fw_lang_click");
    Advance(0.2f);
    sound().PlaySound("fw_lang_click");
    EXPECT_EQ(audio().sounds.size(), 2u);
}

// A call made while sound is off starts no cool-down, so the same sound plays right after
// switching on, with no time passed in between.
TEST_F(SoundMgrTest, SoundOffPlaysNothingAndMissingClipsAreSkipped) {
    SettingsMgr::Instance().SetOpenSound(false);
    sound().PlaySound("fw_lang_click");
    EXPECT_TRUE(audio().sounds.empty());
    SettingsMgr::Instance().SetOpenSound(true);
    sound().PlaySound("fw_lang_click");  // nothing was started while off
    EXPECT_EQ(audio().sounds.size(), 1u);

    sound().PlaySound("fw_lang_nothing");
    EXPECT_EQ(audio().sounds.size(), 1u);
    EXPECT_TRUE(log->Contains("Sound/fw_lang_nothing"));
}

// An unreadable length doesn't stop the music: the tune plays, the length is 0 and a warning is
// logged. A missing tune, however, ends the music that was playing, and its length is 0 too.
TEST_F(SoundMgrTest, MusicLoopsWithTheSettingsVolumeAndAMissingTuneIsSilent) {
    sound().PlayMusic("fw_lang_bgm");
    EXPECT_TRUE(audio().musicPlaying);
    EXPECT_TRUE(audio().music.ends_with("Sound/fw_lang_bgm.wav")) << audio().music;
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);
    EXPECT_NEAR(sound().GetMusicLength(), 0.25f, 1e-6f);

    sound().PlayMusic("fw_lang_click");  // a clip whose length cannot be read
    EXPECT_TRUE(audio().musicPlaying);
    EXPECT_EQ(sound().GetMusicLength(), 0.0f);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "length of"));

    sound().PlayMusic("fw_lang_nothing");
    EXPECT_FALSE(audio().musicPlaying);
    EXPECT_EQ(sound().GetMusicLength(), 0.0f);
}

// --- Clip lengths ---

using Bytes = std::vector<uint8_t>;

// Writes the lowest byte first, as both WAV and Ogg need it: 44100 is 0xAC44, so with width 4 it
// gives 44 AC 00 00. Bytes beyond the width are dropped.
void PutLe(Bytes& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Builds a page holding one whole packet. Its size goes into a single length byte, where 255 would
// mean that the packet continues, so packets must stay below 255 bytes; the largest used here has
// 200.
Bytes OggPage(uint32_t serial, uint64_t granule, const Bytes& packet) {
    Bytes page;
    PutText(page, "OggS");
    page.push_back(0);
    page.push_back(0);
    PutLe(page, granule, 8);
    PutLe(page, serial, 4);
    PutLe(page, 0, 4);  // sequence
    PutLe(page, 0, 4);  // checksum, not checked
    page.push_back(1);
    page.push_back(static_cast<uint8_t>(packet.size()));
    page.insert(page.end(), packet.begin(), packet.end());
    return page;
}

// Writes a PCM file whose length is the data size divided by the bytes per second: 8000 Hz, one
// channel and 8 bits give 8000 bytes per second, so 2000 bytes last 0.25 s.
Bytes Wave(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes, bool listChunk) {
    Bytes body;
    PutText(body, "WAVE");
    PutText(body, "fmt ");
    PutLe(body, 16, 4);
    PutLe(body, 1, 2);
    PutLe(body, channels, 2);
    PutLe(body, rate, 4);
    PutLe(body, rate * channels * bits / 8, 4);
    PutLe(body, channels * bits / 8, 2);
    PutLe(body, bits, 2);
    // An extra chunk of odd size before the data. The size field says 5 but 6 bytes follow, so a
    // reader that forgets the padding byte misses the data chunk.
    if (listChunk) {
        PutText(body, "LIST");
        PutLe(body, 5, 4);
        PutText(body, "abcde");
        body.push_back(0);  // padding to an even length
    }
    PutText(body, "data");
    PutLe(body, dataBytes, 4);
    body.resize(body.size() + dataBytes, 0);
    Bytes file;
    PutText(file, "RIFF");
    // The RIFF size counts what follows this field, so the body is built first and measured here.
    PutLe(file, body.size(), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

class ClipLengthTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const Bytes& bytes) {
        const fs::path dir = fs::path(::testing::TempDir()) / "fw_lang_clips";
        fs::create_directories(dir);
        const fs::path file = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return file;
    }
};

TEST_F(ClipLengthTest, ReadsWaveAndOggHeaders) {
    // 44100 Hz with two channels of 16 bits is 176400 bytes per second, and 44100 * 4 * 3 / 2 =
    // 264600 bytes, which gives 1.5 s.
    EXPECT_NEAR(*AudioClipSeconds(Write("a.wav", Wave(44100, 2, 16, 44100 * 4 * 3 / 2, false))), 1.5, 1e-9);
    EXPECT_NEAR(*AudioClipSeconds(Write("b.wav", Wave(8000, 1, 8, 2000, true))), 0.25, 1e-9);

    // The length is the last valid granule position divided by the rate in this header: 88200 /
    // 44100 = 2 s. The two pages added at the end must not count: one has all granule bits set,
    // the other a different serial number, and either would give a far longer clip.
    Bytes vorbisId{0x01};
    PutText(vorbisId, "vorbis");
    PutLe(vorbisId, 0, 4);
    vorbisId.push_back(2);
    PutLe(vorbisId, 44100, 4);
    vorbisId.resize(30, 0);
    Bytes vorbis = OggPage(7, 0, vorbisId);
    for (const uint8_t b : OggPage(7, 44100 * 2, Bytes(200, 0x55))) vorbis.push_back(b);
    for (const uint8_t b : OggPage(7, ~uint64_t{0}, Bytes(10, 0))) vorbis.push_back(b);  // ends no packet
    for (const uint8_t b : OggPage(9, 999999999, Bytes(10, 0))) vorbis.push_back(b);    // another stream
    EXPECT_NEAR(*AudioClipSeconds(Write("c.ogg", vorbis)), 2.0, 1e-9);

    Bytes opusHead;
    PutText(opusHead, "OpusHead");
    opusHead.push_back(1);
    opusHead.push_back(2);
    // 312 samples of pre-skip are decoded but not played, so they are taken off the last granule
    // position: (312 + 144000 - 312) / 48000 = 3 s. Dividing by the 44100 in the header would give
    // a wrong length.
    PutLe(opusHead, 312, 2);
    PutLe(opusHead, 44100, 4);  // the input rate; Opus always plays at 48 kHz
    PutLe(opusHead, 0, 3);
    Bytes opus = OggPage(3, 0, opusHead);
    for (const uint8_t b : OggPage(3, 312 + 48000 * 3, Bytes(50, 1))) opus.push_back(b);
    EXPECT_NEAR(*AudioClipSeconds(Write("d.opus", opus)), 3.0, 1e-9);
}

// Unreadable, cut, empty and missing files all give an empty result and not 0 seconds, so a caller
// can tell an unknown length from a clip without sound.
TEST_F(ClipLengthTest, AnythingElseHasNoLength) {
    EXPECT_EQ(AudioClipSeconds(Write("e.ogg", Bytes{'O', 'g', 'g', 'S', '-', 'x'})), std::nullopt);
    Bytes noData = Wave(8000, 1, 8, 0, false);
    // With no sample data, the last 8 bytes are exactly the chunk's name and size, so removing
    // them leaves a valid format chunk with nothing after it.
    noData.resize(noData.size() - 8);  // the data chunk's header cut off
    EXPECT_EQ(AudioClipSeconds(Write("f.wav", noData)), std::nullopt);
    EXPECT_EQ(AudioClipSeconds(Write("g.mp3", Bytes{'I', 'D', '3', 4, 0})), std::nullopt);
    EXPECT_EQ(AudioClipSeconds(Write("h.wav", Bytes{})), std::nullopt);
    EXPECT_EQ(AudioClipSeconds(fs::path(::testing::TempDir()) / "fw_lang_clips" / "missing.wav"), std::nullopt);
}

}  // namespace
}  // namespace framework
