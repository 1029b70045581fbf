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
    // Also applies to the sounds playing now and to the loop.
    virtual void SetSoundVolume(float volume) = 0;
    // One ambient clip repeated without a gap, beside the sounds and the music, until StopLoop
    // or the next PlayLoop. The clip already looping carries on (only its volume changes).
    virtual void PlayLoop(std::string_view name, float volume) = 0;
    virtual void StopLoop() = 0;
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

// One product of the store, as the game lists it and the store reports it back.
struct ProductRecord {
    std::string id;        // the store's product id
    int productType = 0;   // 0 consumable (bought again and again), 1 non-consumable (owned for good)
    float defaultPrice = 0;
    std::string desc;      // the price text shown while the store names no price of its own
    std::string rewardType;
    int rewardNum = 0;
    std::string iconStr;
};

// A store. The game hands it the catalogue and its reactions once; from then on the store
// reports every outcome through those reactions, possibly long after the call that asked (a
// pending payment settles minutes later, a restore reports each owned product).
class IPurchaseService {
public:
    struct Events {
        std::function<void(const ProductRecord& product)> purchaseFailed;
        std::function<void(const ProductRecord& product, int count)> purchaseSucceeded;
        // The moment to grant: once per completed payment, with how many were bought.
        std::function<void(const ProductRecord& product, int count)> rewardUser;
        std::function<void()> pending;
        std::function<void(bool ok)> restoreResult;
    };

    virtual ~IPurchaseService() = default;
    virtual void Init(std::vector<ProductRecord> catalogue, Events events) = 0;
    // Connects again when the first Init did not reach the store; true once it is ready.
    virtual bool CheckInit() = 0;
    virtual bool IsInitialised() const = 0;
    // The catalogue as Init gave it, with the store's prices where it has them.
    virtual const std::vector<ProductRecord>& Products() const = 0;
    virtual void Purchase(std::string_view productId) = 0;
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
