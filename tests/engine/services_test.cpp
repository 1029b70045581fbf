/*
 * Checks the quiet services that Services hands out by default. A test calls a service through its
 * interface, then reads what was recorded from the quiet object behind it, or sets a field there
 * to change the next answer. Callbacks arrive before the call returns, so the tests need no frame
 * loop. The last test checks the mapping from locale names to languages on its own, without the
 * fixture.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Singleton.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

class ServicesTest : public engine::test::FreshEngineTest {
protected:
    static Services& services() { return Services::Instance(); }
};

class CountingHaptics final : public IHapticsService {
public:
    explicit CountingHaptics(int* taps) : taps_(taps) {}
    void LightImpact() override { ++*taps_; }

private:
    // The count lives in the test, not in the service, because Services owns the service and
    // replaces it while the test still reads the count.
    int* taps_;
};

TEST_F(ServicesTest, InstalledServiceReplacesTheQuietOneAndNullRestoresIt) {
    int taps = 0;
    services().SetHaptics(std::make_unique<CountingHaptics>(&taps));
    services().Haptics().LightImpact();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(services().QuietHapticsService().lightImpacts, 0);

    // Null brings back the quiet service instead of leaving none, so Haptics() still returns
    // something to call. The quiet counter was 0 while the other service was installed, so its 1
    // comes from the tap below.
    services().SetHaptics(nullptr);
    services().Haptics().LightImpact();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(services().QuietHapticsService().lightImpacts, 1);
}

TEST_F(ServicesTest, ResetAllStartsFromFreshQuietServices) {
    services().Analytics().Event("UnlockFloor", {});
    services().QuietSystemService().AdvanceSeconds(60);
    SingletonRegistry::ResetAll();
    EXPECT_TRUE(services().QuietAnalyticsService().events.empty());
    EXPECT_EQ(services().System().UtcNowSeconds(), QuietSystemInfo::kDefaultUtcNow);
}

TEST_F(ServicesTest, QuietAdvertsCallBackAtOnceWithTheSetResult) {
    auto& quiet = services().QuietAdvertService();
    IAdvertService& adverts = services().Adverts();
    std::vector<bool> results;
    auto record = [&](bool rewarded) { results.push_back(rewarded); };

    adverts.ShowRewarded("spin", record);
    // Changes the reward, not whether the advert runs: "boost" is still shown and counted but
    // calls back with false. "offline" also gives false yet isn't shown, hence three results and
    // two shows.
    quiet.rewardResult = false;
    adverts.ShowRewarded("boost", record);
    quiet.rewardedReady = false;
    EXPECT_FALSE(adverts.IsRewardedReady());
    adverts.ShowRewarded("offline", record);  // not ready: nothing shown, no reward
    EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(quiet.rewardedShows, 2);

    int closed = 0;
    adverts.ShowInterstitial("level", [&] { ++closed; });
    // A caller waiting for the close must hear back even when no advert is ready, so this second
    // call raises closed to 2 without a show. The third call passes a null callback, which must be
    // accepted.
    quiet.interstitialReady = false;
    adverts.ShowInterstitial("level", [&] { ++closed; });
    adverts.ShowInterstitial("level", nullptr);
    EXPECT_EQ(closed, 2);  // closed is called even when nothing could be shown
    EXPECT_EQ(quiet.interstitialShows, 1);
    EXPECT_EQ(quiet.placements, (std::vector<std::string>{"spin", "boost", "level"}));

    adverts.ShowBanner();
    EXPECT_TRUE(quiet.bannerVisible);
    adverts.HideBanner();
    EXPECT_FALSE(quiet.bannerVisible);
}

// The quiet store settles each purchase at once: a sold product rewards, then reports success;
// a refused or unknown one reports failure with what the store knows of it.
TEST_F(ServicesTest, QuietPurchasesSettleAtOnceThroughTheRegisteredEvents) {
    auto& quiet = services().QuietPurchaseService();
    IPurchaseService& purchases = services().Purchases();
    EXPECT_FALSE(purchases.IsInitialised());
    EXPECT_FALSE(purchases.CheckInit());

    std::vector<std::string> seen;
    IPurchaseService::Events events;
    events.purchaseFailed = [&](const ProductRecord& p) { seen.push_back("failed " + p.id); };
    events.purchaseSucceeded = [&](const ProductRecord& p, int n) { seen.push_back("success " + p.id + " x" + std::to_string(n)); };
    events.rewardUser = [&](const ProductRecord& p, int n) { seen.push_back("reward " + p.id + " x" + std::to_string(n)); };
    events.restoreResult = [&](bool ok) { seen.push_back(ok ? "restored" : "not restored"); };
    ProductRecord gems;
    gems.id = "gems";
    // This number travels with the product and is not the count given to the callbacks: those get
    // 1 for the purchase, as in "reward gems x1".
    gems.rewardNum = 5;
    purchases.Init({gems}, events);
    EXPECT_TRUE(purchases.IsInitialised());
    EXPECT_TRUE(purchases.CheckInit());
    ASSERT_EQ(purchases.Products().size(), 1u);
    EXPECT_EQ(purchases.Products()[0].rewardNum, 5);

    purchases.Purchase("gems");
    purchases.Purchase("unknown");
    // From here even a known product is refused. The three purchases thus give four entries:
    // reward and success for the first, one failure for each of the others. The bought list keeps
    // all three, sold or not.
    quiet.buyResult = false;
    purchases.Purchase("gems");
    purchases.Restore();
    quiet.restoreResult = false;
    purchases.Restore();

    EXPECT_EQ(seen, (std::vector<std::string>{"reward gems x1", "success gems x1", "failed unknown", "failed gems",
                                              "restored", "not restored"}));
    EXPECT_EQ(quiet.bought, (std::vector<std::string>{"gems", "unknown", "gems"}));
    EXPECT_EQ(quiet.inits, 1);
    EXPECT_EQ(quiet.checks, 2);
    EXPECT_EQ(quiet.restores, 2);
}

TEST_F(ServicesTest, QuietAnalyticsKeepsEventsInOrderWithParams) {
    IAnalyticsService& analytics = services().Analytics();
    analytics.Event("UnlockFloor", {{"floor", "2"}});
    analytics.Event("OpenGameIntervalHour", {{"hours", "5"}});
    analytics.Event("UnlockFloor", {{"floor", "3"}});
    const auto& quiet = services().QuietAnalyticsService();
    EXPECT_EQ(quiet.events.size(), 3u);
    EXPECT_EQ(quiet.Count("UnlockFloor"), 2);
    EXPECT_EQ(quiet.Count("Missing"), 0);
    // Last gives a pointer, null for a name that wasn't sent, so it is checked before it is
    // followed. Of the two UnlockFloor events it finds the later, with floor 3.
    ASSERT_NE(quiet.Last("UnlockFloor"), nullptr);
    EXPECT_EQ(quiet.Last("UnlockFloor")->params, (IAnalyticsService::Params{{"floor", "3"}}));
    EXPECT_EQ(quiet.Last("Missing"), nullptr);
}

TEST_F(ServicesTest, QuietAudioRatingAndSystemRecordWhatWasAsked) {
    IAudioService& audio = services().Audio();
    audio.PlaySound("click", 0.3f);
    audio.PlayMusic("bgm", 0.5f);
    audio.StopMusic();
    audio.SetSoundVolume(0.0f);
    audio.PlayLoop("wind", 0.3f);
    // Stopping clears the playing flag but leaves the name and volume, so the checks can still see
    // what was last played.
    audio.StopLoop();
    const auto& quietAudio = services().QuietAudioService();
    EXPECT_EQ(quietAudio.loop, "wind");
    EXPECT_FALSE(quietAudio.loopPlaying);
    EXPECT_EQ(quietAudio.loopStarts, 1);
    EXPECT_FLOAT_EQ(quietAudio.loopVolume, 0.3f);
    ASSERT_EQ(quietAudio.sounds.size(), 1u);
    EXPECT_EQ(quietAudio.sounds[0].name, "click");
    EXPECT_FLOAT_EQ(quietAudio.sounds[0].volume, 0.3f);
    EXPECT_EQ(quietAudio.music, "bgm");
    EXPECT_FALSE(quietAudio.musicPlaying);
    EXPECT_FLOAT_EQ(quietAudio.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(quietAudio.soundVolume, 0.0f);

    services().Rating().RequestReview();
    EXPECT_EQ(services().QuietRatingService().requests, 1);

    ISystemInfo& system = services().System();
    // The same object as system, by its own type: a language set here shows through the interface,
    // and a screen setting made through the interface shows here.
    auto& quietSystem = services().QuietSystemService();
    const int64_t start = system.UtcNowSeconds();
    EXPECT_EQ(system.UtcNowSeconds(), start);  // the quiet clock stands still
    quietSystem.AdvanceSeconds(301);
    EXPECT_EQ(system.UtcNowSeconds(), start + 301);
    quietSystem.language = SystemLanguage::Japanese;
    EXPECT_EQ(system.DeviceLanguage(), SystemLanguage::Japanese);
    system.SetKeepScreenOn(true);
    EXPECT_TRUE(quietSystem.keepScreenOn);
    EXPECT_GT(system.ScreenWidth(), 0);
    EXPECT_GT(system.ScreenHeight(), system.ScreenWidth());
}

// The table covers underscore and hyphen separators, a character set after a dot, a modifier after
// @ and either letter case. Chinese is split by region or script: zh_TW and zh-Hant-HK are
// traditional, while zh alone stays general. The numbers are checked apart from the names, so
// renumbering the enum fails here even if the mapping is right.
TEST(SystemLanguageTest, LocalesMapToThePlatformNumbers) {
    const struct {
        const char* locale;
        SystemLanguage language;
        int number;
    } cases[] = {
        {"en_US.UTF-8", SystemLanguage::English, 10},     {"C", SystemLanguage::English, 10},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, 40}, {"zh-Hans", SystemLanguage::ChineseSimplified, 40},
        {"zh_TW", SystemLanguage::ChineseTraditional, 41}, {"zh-Hant-HK", SystemLanguage::ChineseTraditional, 41},
        {"zh", SystemLanguage::Chinese, 6},               {"pt-BR", SystemLanguage::Portuguese, 28},
        {"de_DE@euro", SystemLanguage::German, 15},       {"JA_jp", SystemLanguage::Japanese, 22},
        {"vi_VN", SystemLanguage::Vietnamese, 39},        {"tr", SystemLanguage::Turkish, 37},
        {"xx_YY", SystemLanguage::Unknown, 42},           {"", SystemLanguage::Unknown, 42},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(static_cast<int>(LanguageFromLocale(c.locale)), c.number) << c.locale;
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(99)), "Unknown");
}

}  // namespace
}  // namespace engine
