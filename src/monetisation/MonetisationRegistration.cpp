/*
 * Registers the badge as a component whose advert type templates set by name through AdTypeNames,
 * and the waiting window as a window type of the UI framework.
 */
#include "monetisation/MonetisationRegistration.h"

#include "engine/template/ComponentRegistry.h"
#include "framework/ui/WindowRegistration.h"
#include "monetisation/AdType.h"
#include "monetisation/IAPWaitWindow.h"
#include "monetisation/RewardPlusBtnProxy.h"

namespace monetisation {

void RegisterMonetisationComponents() {
    engine::ComponentRegistry::Instance()
        .Register<RewardPlusBtnProxy>("RewardPlusBtnProxy")
        .Enum("type", &RewardPlusBtnProxy::type, AdTypeNames());
    framework::RegisterWindowType<IAPWaitWindow>();
}

}  // namespace monetisation
