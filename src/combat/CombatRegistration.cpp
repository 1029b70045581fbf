#include "combat/CombatRegistration.h"

#include "combat/boss/BloodProxy.h"
#include "combat/boss/DamageNumberProxy.h"
#include "combat/boss/RenTIProxy.h"
#include "combat/fight/WeaponProxy.h"
#include "combat/screens/BossComingWindow.h"
#include "combat/screens/GameOverWindow.h"
#include "combat/trails/WindTrailProxy.h"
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
    framework::RegisterWindowType<BossComingWindow>();
}

}  // namespace combat
