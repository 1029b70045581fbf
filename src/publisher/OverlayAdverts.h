#pragma once

#include <memory>
#include <string_view>

#include "engine/services/ServiceInterfaces.h"

namespace publisher {

// When an advert network would have an advert to show.
enum class AdReadiness {
    Always,
    Never,
    // Ready except for a short while after each advert, as a network refills its stock; a
    // player meets both answers.
    AfterCoolDown,
};

// The desktop's advert service: every advert plays in AdOverlayWindow, over the game. A rewarded
// video reports true once its countdown ran out and false when the player closed it early; an
// interstitial reports when closed. An advert asked for while none is ready (or while another
// is up) shows nothing and reports at once: no reward, or closed.
//
// Cool-downs run in unscaled time from the moment an advert closes; the interstitials' also from
// the moment the service is made.
class OverlayAdverts final : public engine::IAdvertService {
public:
    static constexpr double kRewardedCoolDown = 5;
    static constexpr double kInterstitialCoolDown = 30;

    explicit OverlayAdverts(AdReadiness readiness = AdReadiness::AfterCoolDown);

    bool IsRewardedReady() const override;
    void ShowRewarded(std::string_view placement, RewardedDone done) override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial(std::string_view placement, InterstitialClosed closed) override;
    // The desktop has no banner slot; the request is only remembered.
    void ShowBanner() override { bannerShown_ = true; }
    void HideBanner() override { bannerShown_ = false; }

    AdReadiness Readiness() const { return readiness_; }
    bool BannerShown() const { return bannerShown_; }

private:
    // Shared with the callbacks the overlay holds, which may outlive this service when the
    // program installs another one mid-advert.
    struct CoolDowns {
        double rewardedUntil = 0;
        double interstitialUntil = 0;
    };

    bool Ready(double coolDownUntil) const;

    AdReadiness readiness_;
    std::shared_ptr<CoolDowns> coolDowns_ = std::make_shared<CoolDowns>();
    bool bannerShown_ = false;
};

}  // namespace publisher
