/*
 * Records what the game asks of audio, adverts, the store and analytics in public fields, and
 * takes its answers from other public fields set beforehand. Callbacks run before the call
 * returns, so a test can set an outcome, make the call and read the result on the next line.
 */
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

void QuietAudio::PlayLoop(std::string_view name, float volume) {
    loop = std::string(name);
    loopVolume = volume;
    loopPlaying = true;
    ++loopStarts;
}

void QuietAdverts::ShowRewarded(std::string_view placement, RewardedDone done) {
    bool rewarded = false;
    // `rewarded` starts out false, so a request while no advert is ready still answers `done`, but
    // leaves no count and no placement.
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

void QuietPurchases::Init(std::vector<ProductRecord> catalogue, Events reactions) {
    ++inits;
    products = std::move(catalogue);
    events = std::move(reactions);
}

// Makes no attempt to connect: the answer is true once Init has run, and false before.
bool QuietPurchases::CheckInit() {
    ++checks;
    return IsInitialised();
}

void QuietPurchases::Purchase(std::string_view productId) {
    bought.emplace_back(productId);
    const auto it = std::find_if(products.begin(), products.end(), [&](const ProductRecord& p) { return p.id == productId; });
    if (it == products.end() || !buyResult) {
        // The store answers with what it knows of the product: for one it does not sell, the id.
        ProductRecord asked;
        if (it != products.end()) asked = *it;
        else asked.id = std::string(productId);
        if (events.purchaseFailed) events.purchaseFailed(asked);
        return;
    }
    // Copied: a reaction may re-initialise the store and replace the list.
    const ProductRecord product = *it;
    // The grant runs before the success report, so a reaction to the success can count on the
    // reward having been handed out.
    if (events.rewardUser) events.rewardUser(product, 1);
    if (events.purchaseSucceeded) events.purchaseSucceeded(product, 1);
}

void QuietPurchases::Restore() {
    ++restores;
    if (events.restoreResult) events.restoreResult(restoreResult);
}

void QuietAnalytics::Event(std::string_view name, Params params) {
    events.push_back({std::string(name), std::move(params)});
}

int QuietAnalytics::Count(std::string_view name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Record& r) { return r.name == name; }));
}

// Searches from the newest record back. The pointer goes into `events`, so a later Event may
// reallocate the vector and leave it dangling; use it before recording more.
const QuietAnalytics::Record* QuietAnalytics::Last(std::string_view name) const {
    const auto it = std::find_if(events.rbegin(), events.rend(), [&](const Record& r) { return r.name == name; });
    return it == events.rend() ? nullptr : &*it;
}

}  // namespace engine
