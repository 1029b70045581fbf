#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/ServiceInterfaces.h"

namespace engine {

// Stand-ins that show and play nothing but remember what was asked of them, for tests and
// headless runs. Their public fields are the record (read them) and the knobs (set them).

class QuietAudio final : public IAudioService {
public:
    struct Sound {
        std::string name;
        float volume = 0;
    };

    void PlaySound(std::string_view name, float volume) override { sounds.push_back({std::string(name), volume}); }
    void PlayMusic(std::string_view name, float volume) override;
    void StopMusic() override { musicPlaying = false; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void SetSoundVolume(float volume) override { soundVolume = volume; }
    void PlayLoop(std::string_view name, float volume) override;
    void StopLoop() override { loopPlaying = false; }

    std::vector<Sound> sounds;
    std::string music;  // the last music started, kept after StopMusic
    bool musicPlaying = false;
    int musicStarts = 0;
    float musicVolume = 1;
    float soundVolume = 1;
    std::string loop;  // the last loop asked for, kept after StopLoop
    bool loopPlaying = false;
    int loopStarts = 0;  // every PlayLoop, also of the clip already looping
    float loopVolume = 0;
};

class QuietHaptics final : public IHapticsService {
public:
    void LightImpact() override { ++lightImpacts; }

    int lightImpacts = 0;
};

// Adverts are ready and reward by default, so game flows run through without set-up. Showing
// one that is not ready shows nothing and reports no reward.
class QuietAdverts final : public IAdvertService {
public:
    bool IsRewardedReady() const override { return rewardedReady; }
    void ShowRewarded(std::string_view placement, RewardedDone done) override;
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(std::string_view placement, InterstitialClosed closed) override;
    void ShowBanner() override { bannerVisible = true; }
    void HideBanner() override { bannerVisible = false; }

    bool rewardedReady = true;
    bool interstitialReady = true;
    bool rewardResult = true;  // what a shown rewarded advert reports
    int rewardedShows = 0;
    int interstitialShows = 0;
    std::vector<std::string> placements;  // of every advert shown, in order
    bool bannerVisible = false;
};

// A store that settles every purchase before the call returns: it rewards and reports success
// unless `buyResult` says otherwise. A product not in the catalogue fails. Restoring reports
// `restoreResult` and grants nothing again.
class QuietPurchases final : public IPurchaseService {
public:
    void Init(std::vector<ProductRecord> catalogue, Events events) override;
    bool CheckInit() override;
    bool IsInitialised() const override { return inits > 0; }
    const std::vector<ProductRecord>& Products() const override { return products; }
    void Purchase(std::string_view productId) override;
    void Restore() override;

    bool buyResult = true;
    bool restoreResult = true;
    int inits = 0;
    int checks = 0;
    int restores = 0;
    std::vector<std::string> bought;  // every product asked for, also failed ones
    std::vector<ProductRecord> products;
    Events events;
};

class QuietAnalytics final : public IAnalyticsService {
public:
    struct Record {
        std::string name;
        Params params;
    };

    void Event(std::string_view name, Params params) override;
    int Count(std::string_view name) const;
    // The latest event of that name, or nullptr.
    const Record* Last(std::string_view name) const;

    std::vector<Record> events;
};

class QuietRating final : public IRatingService {
public:
    void RequestReview() override { ++requests; }

    int requests = 0;
};

// A phone-shaped screen and a clock that stands still until a test or script moves it.
class QuietSystemInfo final : public ISystemInfo {
public:
    // 2023-11-14 22:13:20 UTC: any fixed moment keeps runs repeatable.
    static constexpr int64_t kDefaultUtcNow = 1'700'000'000;

    SystemLanguage DeviceLanguage() const override { return language; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    int RefreshRate() const override { return refreshRate; }
    void SetKeepScreenOn(bool on) override { keepScreenOn = on; }
    int64_t UtcNowSeconds() const override { return utcNow; }
    void AdvanceSeconds(int64_t seconds) { utcNow += seconds; }

    SystemLanguage language = SystemLanguage::English;
    int screenWidth = 1080;
    int screenHeight = 1920;
    int refreshRate = 60;
    bool keepScreenOn = false;
    int64_t utcNow = kDefaultUtcNow;
};

}  // namespace engine
