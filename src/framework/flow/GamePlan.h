#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "framework/core/Link.h"

namespace framework {

// One manager's initialisation, named for the start-up log.
struct InitStep {
    std::string_view name;
    void (*init)();
};

// One manager's frame step, named for the frame-step observer ("WorldMgr.Update").
struct FrameStep {
    std::string_view name;
    void (*update)(float dt);
};

// What the framework's flow asks of the whole game: the managers to initialise and step, in
// their order, and what the game does at the moments only the flow sees (the first frame, a
// pause, the start of play, the end of a loading screen). The framework knows none of the game's
// folders, so the top of the game installs its plan before Launch is created; the default plan
// is a framework with no game on it.
class GamePlan {
public:
    virtual ~GamePlan() = default;
    static std::unique_ptr<GamePlan> MakeDefault() { return std::make_unique<GamePlan>(); }

    // Launch's Awake: component and window registrations, the scene objects that must exist
    // before the first template loads.
    virtual void OnAwake() {}
    // Launch's Start, before the tables load: the purchase service.
    virtual void StartServices() {}
    // Every manager's Init, in dependency order.
    virtual std::span<const InitStep> InitOrder() const { return {}; }
    // Every frame, also before initialisation has finished.
    virtual std::span<const FrameStep> EveryFrame() const { return {}; }
    // Every frame while the battle runs (BattleState::Game), after EveryFrame.
    virtual std::span<const FrameStep> BattleFrame() const { return {}; }
    // After every component's late update.
    virtual std::span<const FrameStep> LateFrame() const { return {}; }
    // The player left (true) or came back (false).
    virtual void OnPause(bool /*paused*/) {}
    // BattleMgr.StartBattle, before the battle state becomes Game.
    virtual void OnStartBattle() {}
    // The loading screen has finished, before it switches to the next state.
    virtual void OnLoadingComplete() {}
};

using GamePlanLink = Link<GamePlan>;

// Shortcut for GamePlanLink::Instance().Get().
inline GamePlan& Plan() { return GamePlanLink::Instance().Get(); }

}  // namespace framework
