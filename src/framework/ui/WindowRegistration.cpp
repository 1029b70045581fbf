/*
 * Registers the component types that window loading relies on, asking the registry first so that
 * the call before each load registers nothing twice.
 */
#include "framework/ui/WindowRegistration.h"

#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowInfo.h"
#include "framework/ui/ZarvoMsgTipWindow.h"

namespace framework {

void RegisterWindowComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    if (!registry.Find("WindowInfo")) WindowInfo::Register();
    if (!registry.Find(UIRootTwoD::kName)) UIRootTwoD::Register();
    RegisterWindowType<ZarvoMsgTipWindow>();
}

}  // namespace framework
