#pragma once

#include <functional>
#include <string_view>

namespace combat {

// The fight's rewarded videos. The game's advert facade (reward counts, ad-free time) takes
// these two over when it arrives; until then they ask the advert service directly.
bool IsRewardedReady();
// `onSuccess` runs only when the video was watched to the end.
void ShowRewarded(std::string_view placement, std::function<void()> onSuccess);

}  // namespace combat
