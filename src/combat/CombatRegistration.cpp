#include "combat/CombatRegistration.h"

#include "combat/BloodProxy.h"
#include "combat/DamageNumberProxy.h"
#include "combat/GameOverWindow.h"
#include "combat/RenTIProxy.h"
#include "combat/WeaponProxy.h"
#include "combat/WindTrailProxy.h"
#include "engine/template/ComponentRegistry.h"
#include "framework/ui/WindowRegistration.h"

namespace combat {

void RegisterCombatComponents() {
    if (engine::ComponentRegistry::Instance().Find("WeaponProxy")) return;
    WeaponProxy::RegisterType();
    WindTrailProxy::RegisterType();
    RenTIProxy::RegisterType();
    BloodProxy::RegisterType();
    DamageNumberProxy::RegisterType();
    // The world opens the stage window by name, so the registry must know it beforehand.
    framework::RegisterWindowType<GameOverWindow>();
}

}  // namespace combat
