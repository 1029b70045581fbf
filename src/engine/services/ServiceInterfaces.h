#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/SystemLanguage.h"

namespace engine {

// What the game asks of the device and the publisher. The platform layer and the publisher
// stand-ins implement these; the quiet ones in QuietServices.h serve tests and headless runs.
// Callbacks run on the main thread; a service may call back before the call returns.

class IAudioService {
public:
    virtual ~IAudioService() = default;
    virtual void PlaySound(std::string_view name, float volume) = 0;
    // Loops until StopMusic or the next PlayMusic.
    virtual void PlayMusic(std::string_view name, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;
};

class IHapticsService {
public:
    virtual ~IHapticsService() = default;
    virtual void LightImpact() = 0;
};

class IAdvertService {
public:
    using RewardedDone = std::function<void(bool rewarded)>;
    using InterstitialClosed = std::function<void()>;

    virtual ~IAdvertService() = default;
    virtual bool IsRewardedReady() const = 0;
    // `done` is called exactly once: true when the player watched long enough to earn the reward.
    virtual void ShowRewarded(std::string_view placement, RewardedDone done) = 0;
    virtual bool IsInterstitialReady() const = 0;
    // `closed` is called exactly once, also when no advert could be shown.
    virtual void ShowInterstitial(std::string_view placement, InterstitialClosed closed) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

class IPurchaseService {
public:
    using PurchaseDone = std::function<void(bool ok, std::string productId)>;

    virtual ~IPurchaseService() = default;
    virtual void Init() = 0;
    virtual void Buy(std::string_view productId, PurchaseDone done) = 0;
    virtual void Restore() = 0;
};

class IAnalyticsService {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual ~IAnalyticsService() = default;
    virtual void Event(std::string_view name, Params params) = 0;
};

class IRatingService {
public:
    virtual ~IRatingService() = default;
    virtual void RequestReview() = 0;
};

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;
    // The device's language, in the platform numbering the settings store.
    virtual SystemLanguage DeviceLanguage() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual int RefreshRate() const = 0;
    virtual void SetKeepScreenOn(bool on) = 0;
    // Seconds since 1970-01-01 UTC. The game reads the clock only through here, so tests and
    // scripts can move it.
    virtual int64_t UtcNowSeconds() const = 0;
};

}  // namespace engine
