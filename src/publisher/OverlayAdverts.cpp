/*
 * Gates adverts by readiness and cool-down, then plays them through AdOverlayWindow. Each Show
 * call wraps the caller's callback so that closing the advert first restarts its cool-down; if
 * nothing opens, the callback runs at once.
 */
#include "publisher/OverlayAdverts.h"

#include <utility>

#include "engine/Time.h"
#include "publisher/AdOverlayWindow.h"

namespace publisher {

namespace {

double UnscaledNow() { return engine::Time::Instance().UnscaledTime(); }

}  // namespace

OverlayAdverts::OverlayAdverts(AdReadiness readiness) : readiness_(readiness) {
    // The first floor is bought within seconds of a new game; nobody should meet an advert then.
    coolDowns_->interstitialUntil = UnscaledNow() + kInterstitialCoolDown;
}

bool OverlayAdverts::IsRewardedReady() const { return Ready(coolDowns_->rewardedUntil); }

bool OverlayAdverts::IsInterstitialReady() const { return Ready(coolDowns_->interstitialUntil); }

bool OverlayAdverts::Ready(double coolDownUntil) const {
    // An advert on screen blocks both kinds, even with AdReadiness::Always.
    if (readiness_ == AdReadiness::Never || AdOverlayWindow::IsPlaying()) return false;
    return readiness_ == AdReadiness::Always || UnscaledNow() >= coolDownUntil;
}

void OverlayAdverts::ShowRewarded(std::string_view placement, RewardedDone done) {
    // Copies done, because the fallback below still needs it after this lambda is moved into Play.
    auto finished = [coolDowns = std::weak_ptr<CoolDowns>(coolDowns_), done](bool watched) {
        // Set before done runs, so a readiness check inside it sees the new cool-down: closed at
        // 100, ready from 105.
        if (auto left = coolDowns.lock()) left->rewardedUntil = UnscaledNow() + kRewardedCoolDown;
        if (done) done(watched);
    };
    if (IsRewardedReady() && AdOverlayWindow::Play(AdOverlayWindow::Kind::Rewarded, placement, std::move(finished))) {
        return;
    }
    if (done) done(false);
}

void OverlayAdverts::ShowInterstitial(std::string_view placement, InterstitialClosed closed) {
    auto finished = [coolDowns = std::weak_ptr<CoolDowns>(coolDowns_), closed](bool /*watched*/) {
        if (auto left = coolDowns.lock()) left->interstitialUntil = UnscaledNow() + kInterstitialCoolDown;
        if (closed) closed();
    };
    if (IsInterstitialReady() &&
        AdOverlayWindow::Play(AdOverlayWindow::Kind::Interstitial, placement, std::move(finished))) {
        return;
    }
    // Reached when not ready or when Play refuses, which drops the wrapper uncalled; the cool-down
    // stays as it was.
    if (closed) closed();
}

}  // namespace publisher
