#pragma once

#include <functional>

#include "monetisation/AdType.h"

namespace monetisation {

// The one way the game shows adverts. It skips them while the player owns an ad-free state,
// rations the daily videos of some kinds and now and then pushes the no-ads offer.
class MyAdManager {
public:
    // Reads the stored permanent ad removal; call once at start-up, before any advert.
    static void Init();

    static bool IsRemoveAD();
    // Keeps the flag and stores it (1 or -1).
    static void SetIsRemoveAD(bool removed);

    // True when adverts are skipped: permanent removal or a running limited period.
    static bool RemoveCheck();

    static void ShowInterstitialAD();

    // True when a rewarded video would pay now: always while adverts are skipped.
    static bool IsRewardADReady();

    // Pays through `done` after a watched video, or at once while adverts are skipped. A type at
    // its daily limit, or no video ready, shows a tip instead. `failed` runs when the video was
    // not watched to the end.
    static void ShowRewardAD(AdType type, std::function<void()> done,
                             std::function<void()> failed = {});
};

}  // namespace monetisation
