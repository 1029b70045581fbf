#pragma once

#include <string_view>

#include "engine/Singleton.h"
#include "framework/flow/GameState.h"

namespace framework {

// Decides which windows are open in each phase of the game.
//
//     GameStateMgr::Instance().SwitchState(GameState::Loading);   // a world change
class GameStateMgr : public engine::Singleton<GameStateMgr> {
public:
    static constexpr std::string_view kMainWindow = "MainWindow";
    static constexpr std::string_view kTopDataWindow = "TopDataWindow";
    static constexpr std::string_view kBattleWindow = "BattleWindow";
    static constexpr std::string_view kTornadoWindow = "TornadoWindow";
    // Window groups closed on every switch: one per state.
    static constexpr int kFirstStateGroup = 0;
    static constexpr int kLastStateGroup = 5;

    GameState curState = GameState::None;
    GameState preState = GameState::None;

    // Enters the state: closes the windows of every state group, then opens the state's
    // windows. Switching to the current state is reported and performed anyway.
    void SwitchState(GameState state);

    void Init() {}
    void Clear() {}

private:
    static void EnterState(GameState state);
};

}  // namespace framework
