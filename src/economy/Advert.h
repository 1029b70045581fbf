#pragma once

namespace economy {

// Shows an interstitial advert when one is ready. The game's advert facade takes this over
// when it arrives (it also counts the ad-free time and the push reminders); until then the
// advert service is asked directly.
void TryShowInterstitial();

}  // namespace economy
