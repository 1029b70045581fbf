#pragma once

#include <functional>
#include <string_view>

namespace economy {

// The adverts the screens offer, asked of the advert service.

// Shows an interstitial advert when one is ready.
void TryShowInterstitial();
bool IsRewardedReady();
// A rewarded video of the placement; `onSuccess` runs only when it was watched to the end.
void ShowRewarded(std::string_view placement, std::function<void()> onSuccess);

}  // namespace economy
