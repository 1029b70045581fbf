/*
 * Registers each economy window type by its class, so a new window needs its line here.
 */
#include "economy/EconomyRegistration.h"

#include "economy/NotAdsWindow.h"
#include "economy/OfflineWindow.h"
#include "framework/ui/WindowRegistration.h"

namespace economy {

void RegisterEconomyWindows() {
    framework::RegisterWindowType<OfflineWindow>();
    framework::RegisterWindowType<NotAdsWindow>();
}

}  // namespace economy
