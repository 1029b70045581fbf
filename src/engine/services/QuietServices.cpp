#include "engine/services/QuietServices.h"

#include <algorithm>
#include <utility>

namespace engine {

void QuietAudio::PlayMusic(std::string_view name, float volume) {
    music = std::string(name);
    musicVolume = volume;
    musicPlaying = true;
    ++musicStarts;
}

void QuietAdverts::ShowRewarded(std::string_view placement, RewardedDone done) {
    bool rewarded = false;
    if (rewardedReady) {
        ++rewardedShows;
        placements.emplace_back(placement);
        rewarded = rewardResult;
    }
    if (done) done(rewarded);
}

void QuietAdverts::ShowInterstitial(std::string_view placement, InterstitialClosed closed) {
    if (interstitialReady) {
        ++interstitialShows;
        placements.emplace_back(placement);
    }
    if (closed) closed();
}

void QuietPurchases::Buy(std::string_view productId, PurchaseDone done) {
    bought.emplace_back(productId);
    if (done) done(buyResult, std::string(productId));
}

void QuietAnalytics::Event(std::string_view name, Params params) {
    events.push_back({std::string(name), std::move(params)});
}

int QuietAnalytics::Count(std::string_view name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Record& r) { return r.name == name; }));
}

const QuietAnalytics::Record* QuietAnalytics::Last(std::string_view name) const {
    const auto it = std::find_if(events.rbegin(), events.rend(), [&](const Record& r) { return r.name == name; });
    return it == events.rend() ? nullptr : &*it;
}

}  // namespace engine
