/*
 * Thin calls to the advert service, looked up anew on each call.
 */
#include "economy/Advert.h"

#include <utility>

#include "engine/services/Services.h"

namespace economy {

void TryShowInterstitial() {
    engine::IAdvertService& adverts = engine::Services::Instance().Adverts();
    if (adverts.IsInterstitialReady()) adverts.ShowInterstitial("", [] {});
}

bool IsRewardedReady() { return engine::Services::Instance().Adverts().IsRewardedReady(); }

void ShowRewarded(std::string_view placement, std::function<void()> onSuccess) {
    engine::Services::Instance().Adverts().ShowRewarded(placement, [done = std::move(onSuccess)](bool rewarded) {
        // The service reports either outcome; an unrewarded one is dropped silently, and an empty
        // onSuccess is allowed.
        if (rewarded && done) done();
    });
}

}  // namespace economy
