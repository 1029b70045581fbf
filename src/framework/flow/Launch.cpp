#include "framework/flow/Launch.h"

#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/services/Services.h"
#include "framework/core/CoDelegator.h"
#include "framework/core/Culture.h"
#include "framework/core/Version.h"
#include "framework/data/RefDataMgr.h"
#include "framework/flow/BattleMgr.h"
#include "framework/flow/GamePlan.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/ui/WindowMgr.h"

namespace framework {

void Launch::AwakeSingleton() {
    engine::Log::Info(kStartLine);
    engine::Log::Info(" ZarvoFrameWork Version:" + std::string(FrameworkVersion()));
    UseEnUsCulture();
    engine::Services::Instance().System().SetKeepScreenOn(true);
    Plan().OnAwake();
    // The routine runner for plain objects lives beside Launch (sounds go through SoundMgr, a
    // plain manager over the audio service). The game never loads another scene, so the node
    // needs no protection from one.
    node().GetOrAddComponent<CoDelegator>();
}

void Launch::Start() {
    Plan().StartServices();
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

// Later managers read earlier ones while they initialise (the camera reads the current world
// and the mini-game view), so the plan's order is kept exactly.
void Launch::InitLogic() {
    for (const InitStep& step : Plan().InitOrder()) {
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
    engine::Log::Debug(pause ? "Launch: the player left" : "Launch: the player is back");
    Plan().OnPause(pause);
}

void Launch::Update(float dt) {
    const engine::Input& input = engine::Input::Instance();
    if (input.GetKeyDown(engine::Key::Escape) || input.GetKeyDown(engine::Key::Back)) {
        WindowMgr::Instance().CloseTopClosable();
    }
    const GamePlan& plan = Plan();
    RunSteps(plan.EveryFrame(), dt);
    if (BattleMgr::Instance().state != BattleState::Game) return;
    RunSteps(plan.BattleFrame(), dt);
}

void Launch::LateUpdate(float dt) { RunSteps(Plan().LateFrame(), dt); }

void Launch::OnApplicationFocus(bool focused) { OfflinePause(!focused); }

void Launch::OnApplicationQuit() { OfflinePause(true); }

void Launch::RunSteps(std::span<const FrameStep> steps, float dt) const {
    for (const FrameStep& step : steps) {
        step.update(dt);
        if (frameStepObserver) frameStepObserver(step.name);
    }
}

}  // namespace framework
