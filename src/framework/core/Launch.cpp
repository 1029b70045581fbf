#include "framework/core/Launch.h"

#include <string>

#include "camera/CameraMgr.h"
#include "camera/CameraRig.h"
#include "camera/FxMgr.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/services/Services.h"
#include "engine/BuiltInComponents.h"
#include "city/CityComponents.h"
#include "city/ItemMgr.h"
#include "city/WorldViewMgr.h"
#include "combat/BossMgr.h"
#include "combat/BossViewMgr.h"
#include "combat/CombatRegistration.h"
#include "combat/ObstacleMgr.h"
#include "combat/TornadoFightMgr.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "framework/core/BattleMgr.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/Culture.h"
#include "framework/core/GameStateMgr.h"
#include "framework/core/Version.h"
#include "framework/data/RefDataMgr.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/GuideMgr.h"
#include "framework/managers/LangProxy.h"
#include "framework/managers/SettingsMgr.h"
#include "framework/managers/TimeMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/ui/WindowMgr.h"
#include "ui/UiRegistration.h"

namespace framework {

namespace {

struct InitStep {
    std::string_view name;
    void (*init)();
};

// Later managers read earlier ones while they initialise (the camera reads the current world
// and the mini-game view), so the order is fixed. The commented entries take their place here
// when their managers arrive.
constexpr InitStep kInitOrder[] = {
    // MyAdManager (static initialisation of the advert facade)
    // NotAdsMgr
    {"SettingsMgr", [] { SettingsMgr::Instance().Init(); }},
    {"ObjectPool", [] { ObjectPool::Instance().Init(); }},
    {"BattleMgr", [] { BattleMgr::Instance().Init(); }},
    {"ResetWorldMgr", [] { economy::ResetWorldMgr::Instance().Init(); }},
    // GradeMgr
    {"GuideMgr", [] { GuideMgr::Instance().Init(); }},
    {"TimeMgr", [] { TimeMgr::Instance().Init(); }},
    {"CurrencyMgr", [] { CurrencyMgr::Instance().Init(); }},
    {"UpgradeMgr", [] { economy::UpgradeMgr::Instance().Init(); }},
    {"ItemMgr", [] { city::ItemMgr::Instance().Init(); }},
    {"WorldMgr", [] { economy::WorldMgr::Instance().Init(); }},
    {"BossMgr", [] { combat::BossMgr::Instance().Init(); }},
    // TornadoGameMgr
    // TornadoGameViewMgr
    {"WorldViewMgr", [] { city::WorldViewMgr::Instance().Init(); }},
    {"TornadoFightMgr", [] { combat::TornadoFightMgr::Instance().Init(); }},
    {"BossViewMgr", [] { combat::BossViewMgr::Instance().Init(); }},
    {"ObstacleMgr", [] { combat::ObstacleMgr::Instance().Init(); }},
    // RateMgr
    {"CameraMgr", [] { camera::CameraMgr::Instance().Init(); }},
    {"FxMgr", [] { camera::FxMgr::Instance().Init(); }},
    // SpinMgr
    // TipMgr
    // OfflineMgr
    // ScoreMgr
    // ShopMgr
    // TaskMgr
    // SignMgr
};

struct FrameStep {
    std::string_view name;
    void (*update)(float dt);
};

// The city's frame steps, in this order, only while the battle runs. The commented entries take
// their place here when their managers arrive.
constexpr FrameStep kBattleSteps[] = {
    // TipMgr.Update
    {"WorldMgr.Update", [](float dt) { economy::WorldMgr::Instance().Update(dt); }},
    {"ItemMgr.Update", [](float dt) { city::ItemMgr::Instance().Update(dt); }},
    {"TimeMgr.Update", [](float dt) { TimeMgr::Instance().Update(dt); }},
    // TornadoGameMgr.Update
    // TornadoGameViewMgr.Update
    {"WorldViewMgr.Update", [](float dt) { city::WorldViewMgr::Instance().Update(dt); }},
    {"TornadoFightMgr.Update", [](float dt) { combat::TornadoFightMgr::Instance().Update(dt); }},
    {"ObstacleMgr.Update", [](float dt) { combat::ObstacleMgr::Instance().Update(dt); }},
};

// The components every window template names, before the first template loads. Window
// classes register themselves when first opened.
void RegisterComponents() {
    engine::RegisterBuiltInComponents();
    LangProxy::RegisterType();
    city::RegisterCityComponents();
    combat::RegisterCombatComponents();
    camera::RegisterCameraComponents();
    ui::RegisterUiComponents();
}

// Purchases start before anything can sell; IAPManager.InitIAP takes over this call when the
// shop's purchase handling arrives.
void InitPurchases() { engine::Services::Instance().Purchases().Init(); }

}  // namespace

void Launch::AwakeSingleton() {
    engine::Log::Info(kStartLine);
    engine::Log::Info(" ZarvoFrameWork Version:" + std::string(FrameworkVersion()));
    UseEnUsCulture();
    engine::Services::Instance().System().SetKeepScreenOn(true);
    RegisterComponents();
    camera::CreateCameraRig();
    // The routine runner for plain objects lives beside Launch (sounds go through SoundMgr, a
    // plain manager over the audio service). The game never loads another scene, so the node
    // needs no protection from one.
    node().GetOrAddComponent<CoDelegator>();
}

void Launch::Start() {
    InitPurchases();
    CoDelegator::Instance().Coroutine(InitClient(engine::ComponentRef<Launch>(this)));
}

// Static with a weak handle: CoDelegator may live on another node and outlive this component.
engine::Routine Launch::InitClient(engine::ComponentRef<Launch> self) {
    RefDataMgr::Instance().InitBasic();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    const engine::RoutineHandle tables = CoDelegator::Instance().Coroutine(RefDataMgr::Instance().Init());
    co_await engine::WaitRoutine{tables};
    if (Launch* launch = self.Get()) launch->InitLogic();
}

void Launch::InitLogic() {
    for (const InitStep& step : kInitOrder) {
        engine::Log::Debug("Launch: Init " + std::string(step.name));
        step.init();
    }
    isInit = true;
    engine::Log::Info("Launch: every manager is initialised");
}

bool Launch::IsInit() {
    const Launch* launch = Existing();
    return launch && launch->isInit;
}

void Launch::OfflinePause(bool pause) {
    // OfflineMgr::Instance().OnPause(pause) goes here when the offline income arrives.
    engine::Log::Debug(pause ? "Launch: the player left" : "Launch: the player is back");
}

void Launch::Update(float dt) {
    const engine::Input& input = engine::Input::Instance();
    if (input.GetKeyDown(engine::Key::Escape) || input.GetKeyDown(engine::Key::Back)) {
        WindowMgr::Instance().CloseTopClosable();
    }
    // Every frame, also before initialisation has finished.
    camera::CameraMgr::Instance().Update(dt);
    ReportStep("CameraMgr.Update");
    if (BattleMgr::Instance().state != BattleState::Game) return;
    for (const FrameStep& step : kBattleSteps) {
        step.update(dt);
        ReportStep(step.name);
    }
}

void Launch::LateUpdate(float dt) {
    camera::CameraMgr::Instance().LateUpdate(dt);
    ReportStep("CameraMgr.LateUpdate");
}

void Launch::FixedUpdate(float /*dt*/) {
    // The camera's physics-step hook (which does nothing) would sit here.
}

void Launch::OnApplicationFocus(bool focused) { OfflinePause(!focused); }

void Launch::OnApplicationQuit() { OfflinePause(true); }

void Launch::ReportStep(std::string_view step) const {
    if (frameStepObserver) frameStepObserver(step);
}

}  // namespace framework
