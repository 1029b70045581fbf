#pragma once

#include <memory>
#include <utility>

#include "engine/Singleton.h"
#include "engine/services/QuietServices.h"
#include "engine/services/ServiceInterfaces.h"

namespace engine {

// Holds one service of each kind. Until the app installs the platform's and the publisher's
// ones, each kind is served by its quiet stand-in, so game code can always call through.
class Services : public Singleton<Services> {
public:
    IAudioService& Audio() { return audio_.Get(); }
    IHapticsService& Haptics() { return haptics_.Get(); }
    IAdvertService& Adverts() { return adverts_.Get(); }
    IPurchaseService& Purchases() { return purchases_.Get(); }
    IAnalyticsService& Analytics() { return analytics_.Get(); }
    IRatingService& Rating() { return rating_.Get(); }
    ISystemInfo& System() { return system_.Get(); }

    // Installs a service in place of the current one; nullptr goes back to the quiet stand-in.
    void SetAudio(std::unique_ptr<IAudioService> service) { audio_.Install(std::move(service)); }
    void SetHaptics(std::unique_ptr<IHapticsService> service) { haptics_.Install(std::move(service)); }
    void SetAdverts(std::unique_ptr<IAdvertService> service) { adverts_.Install(std::move(service)); }
    void SetPurchases(std::unique_ptr<IPurchaseService> service) { purchases_.Install(std::move(service)); }
    void SetAnalytics(std::unique_ptr<IAnalyticsService> service) { analytics_.Install(std::move(service)); }
    void SetRating(std::unique_ptr<IRatingService> service) { rating_.Install(std::move(service)); }
    void SetSystem(std::unique_ptr<ISystemInfo> service) { system_.Install(std::move(service)); }

    // The stand-ins, for tests to read and steer. They exist even while another service is
    // installed, but then nothing calls them.
    QuietAudio& QuietAudioService() { return audio_.Quiet(); }
    QuietHaptics& QuietHapticsService() { return haptics_.Quiet(); }
    QuietAdverts& QuietAdvertService() { return adverts_.Quiet(); }
    QuietPurchases& QuietPurchaseService() { return purchases_.Quiet(); }
    QuietAnalytics& QuietAnalyticsService() { return analytics_.Quiet(); }
    QuietRating& QuietRatingService() { return rating_.Quiet(); }
    QuietSystemInfo& QuietSystemService() { return system_.Quiet(); }

private:
    template <class Interface, class Stand>
    class Slot {
    public:
        Interface& Get() { return installed_ ? *installed_ : quiet_; }
        Stand& Quiet() { return quiet_; }
        void Install(std::unique_ptr<Interface> service) { installed_ = std::move(service); }

    private:
        Stand quiet_;
        std::unique_ptr<Interface> installed_;
    };

    Slot<IAudioService, QuietAudio> audio_;
    Slot<IHapticsService, QuietHaptics> haptics_;
    Slot<IAdvertService, QuietAdverts> adverts_;
    Slot<IPurchaseService, QuietPurchases> purchases_;
    Slot<IAnalyticsService, QuietAnalytics> analytics_;
    Slot<IRatingService, QuietRating> rating_;
    Slot<ISystemInfo, QuietSystemInfo> system_;
};

}  // namespace engine
