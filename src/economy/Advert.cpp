#include "economy/Advert.h"

#include "engine/services/Services.h"

namespace economy {

void TryShowInterstitial() {
    engine::IAdvertService& adverts = engine::Services::Instance().Adverts();
    if (adverts.IsInterstitialReady()) adverts.ShowInterstitial("", [] {});
}

}  // namespace economy
