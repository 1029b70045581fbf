#include "game/GameWiring.h"

#include <memory>

#include "camera/CameraMgr.h"
#include "camera/CameraRig.h"
#include "camera/FxMgr.h"
#include "city/CityComponents.h"
#include "city/layout/ItemMgr.h"
#include "city/view/WorldViewMgr.h"
#include "combat/CombatRegistration.h"
#include "combat/boss/BossMgr.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/fight/TornadoFightMgr.h"
#include "combat/obstacle/ObstacleMgr.h"
#include "economy/EconomyRegistration.h"
#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "economy/ShopMgr.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "engine/BuiltInComponents.h"
#include "framework/flow/BattleMgr.h"
#include "framework/flow/GamePlan.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/GuideMgr.h"
#include "framework/managers/LangProxy.h"
#include "framework/managers/SoundMgr.h"
#include "framework/managers/TimeMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/settings/SettingsMgr.h"
#include "minigame/TornadoGameMgr.h"
#include "minigame/TornadoGameViewMgr.h"
#include "monetisation/IAPManager.h"
#include "monetisation/MonetisationRegistration.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"
#include "ui/SaveNoticeMgr.h"
#include "ui/UiRegistration.h"
#include "ui/gifts/TipMgr.h"
#include "ui/rating/RateMgr.h"
#include "ui/spin/SpinMgr.h"

namespace game {

namespace {

using framework::FrameStep;
using framework::InitStep;

// Later managers read earlier ones while they initialise (the camera reads the current world
// and the mini-game view), so the order is fixed.
constexpr InitStep kInitOrder[] = {
    {"MyAdManager", [] { monetisation::MyAdManager::Init(); }},
    {"NotAdsMgr", [] { monetisation::NotAdsMgr::Instance().Init(); }},
    {"SettingsMgr", [] { framework::SettingsMgr::Instance().Init(); }},
    {"SoundMgr", [] { framework::SoundMgr::Instance().Init(); }},
    {"ObjectPool", [] { framework::ObjectPool::Instance().Init(); }},
    {"BattleMgr", [] { framework::BattleMgr::Instance().Init(); }},
    {"ResetWorldMgr", [] { economy::ResetWorldMgr::Instance().Init(); }},
    {"GuideMgr", [] { framework::GuideMgr::Instance().Init(); }},
    {"TimeMgr", [] { framework::TimeMgr::Instance().Init(); }},
    {"CurrencyMgr", [] { framework::CurrencyMgr::Instance().Init(); }},
    {"UpgradeMgr", [] { economy::UpgradeMgr::Instance().Init(); }},
    {"ItemMgr", [] { city::ItemMgr::Instance().Init(); }},
    {"WorldMgr", [] { economy::WorldMgr::Instance().Init(); }},
    {"BossMgr", [] { combat::BossMgr::Instance().Init(); }},
    {"TornadoGameMgr", [] { minigame::TornadoGameMgr::Instance().Init(); }},
    {"TornadoGameViewMgr", [] { minigame::TornadoGameViewMgr::Instance().Init(); }},
    {"WorldViewMgr", [] { city::WorldViewMgr::Instance().Init(); }},
    {"TornadoFightMgr", [] { combat::TornadoFightMgr::Instance().Init(); }},
    {"BossViewMgr", [] { combat::BossViewMgr::Instance().Init(); }},
    {"ObstacleMgr", [] { combat::ObstacleMgr::Instance().Init(); }},
    {"RateMgr", [] { ui::RateMgr::Instance().Init(); }},
    {"CameraMgr", [] { camera::CameraMgr::Instance().Init(); }},
    {"FxMgr", [] { camera::FxMgr::Instance().Init(); }},
    {"SpinMgr", [] { ui::SpinMgr::Instance().Init(); }},
    {"TipMgr", [] { ui::TipMgr::Instance().Init(); }},
    {"OfflineMgr", [] { economy::OfflineMgr::Instance().Init(); }},
    {"ShopMgr", [] { economy::ShopMgr::Instance().Init(); }},
    {"SaveNoticeMgr", [] { ui::SaveNoticeMgr::Instance().Init(); }},
};

// The camera runs every frame, also behind the first loading screen.
constexpr FrameStep kEveryFrame[] = {
    {"CameraMgr.Update", [](float dt) { camera::CameraMgr::Instance().Update(dt); }},
};

// The city's frame steps, in this order, only while the battle runs.
constexpr FrameStep kBattleFrame[] = {
    {"TipMgr.Update", [](float dt) { ui::TipMgr::Instance().Update(dt); }},
    {"WorldMgr.Update", [](float dt) { economy::WorldMgr::Instance().Update(dt); }},
    {"ItemMgr.Update", [](float dt) { city::ItemMgr::Instance().Update(dt); }},
    {"TimeMgr.Update", [](float dt) { framework::TimeMgr::Instance().Update(dt); }},
    {"TornadoGameMgr.Update", [](float dt) { minigame::TornadoGameMgr::Instance().Update(dt); }},
    {"TornadoGameViewMgr.Update", [](float dt) { minigame::TornadoGameViewMgr::Instance().Update(dt); }},
    {"WorldViewMgr.Update", [](float dt) { city::WorldViewMgr::Instance().Update(dt); }},
    {"TornadoFightMgr.Update", [](float dt) { combat::TornadoFightMgr::Instance().Update(dt); }},
    {"ObstacleMgr.Update", [](float dt) { combat::ObstacleMgr::Instance().Update(dt); }},
};

constexpr FrameStep kLateFrame[] = {
    {"CameraMgr.LateUpdate", [](float dt) { camera::CameraMgr::Instance().LateUpdate(dt); }},
};

class TornadoGamePlan final : public framework::GamePlan {
public:
    // The components every window template names, before the first template loads. Window
    // classes opened by name register here too.
    void OnAwake() override {
        RegisterGameComponents();
        camera::CreateCameraRig();
    }
    // Purchases start before anything can sell.
    void StartServices() override { monetisation::IAPManager::Instance().InitIAP(); }
    std::span<const InitStep> InitOrder() const override { return kInitOrder; }
    std::span<const FrameStep> EveryFrame() const override { return kEveryFrame; }
    std::span<const FrameStep> BattleFrame() const override { return kBattleFrame; }
    std::span<const FrameStep> LateFrame() const override { return kLateFrame; }
    // Leaving and coming back: the offline income measures the absence.
    void OnPause(bool pause) override { economy::OfflineMgr::Instance().OnPause(pause); }
    // The city is shown: its tune plays from here on, also through the mini-game (a tune that
    // is already playing carries on).
    void OnStartBattle() override {
        economy::ResetWorldMgr::Instance().StartBattle();
        framework::SoundMgr::Instance().PlayMusic("bgm");
    }
    // A world change's loading has ended: income pays again.
    void OnLoadingComplete() override { economy::WorldMgr::Instance().isOnChange = false; }
};

}  // namespace

// Every component and window type the game's templates name, before the first template loads.
void RegisterGameComponents() {
    engine::RegisterBuiltInComponents();
    framework::LangProxy::RegisterType();
    city::RegisterCityComponents();
    combat::RegisterCombatComponents();
    camera::RegisterCameraComponents();
    monetisation::RegisterMonetisationComponents();
    economy::RegisterEconomyWindows();
    ui::RegisterUiComponents();
}

void InstallGamePlan() { framework::GamePlanLink::Instance().Install(std::make_unique<TornadoGamePlan>()); }

}  // namespace game
