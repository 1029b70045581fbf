/*
 * Moves the game from one state to the next: records the change, closes the windows of the state
 * groups, then opens what the new state needs. Other code sees the new curState while the windows
 * close and open, because both state fields are set first.
 */
#include "framework/core/GameStateMgr.h"

#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/core/BattleMgr.h"
#include "framework/ui/LoadingWindow.h"
#include "framework/ui/WindowMgr.h"
#include "ui/MainWindow.h"
#include "ui/TopDataWindow.h"

namespace framework {

void GameStateMgr::SwitchState(GameState state) {
    // Only logged: the switch still runs in full, and preState ends up equal to curState.
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    engine::Log::Info("GameState " + GameStateName(preState) + " -> " + GameStateName(curState) + " at frame " +
                      std::to_string(engine::Time::Instance().FrameCount()));
    WindowMgr& windows = WindowMgr::Instance();
    // Closing comes before EnterState; the other way round, a window just opened in one of these
    // groups would be closed again.
    for (int group = kFirstStateGroup; group <= kLastStateGroup; ++group) windows.CloseGroupWindow(group);
    EnterState(state);
}

// The windows named here by text open by type once their classes exist.
void GameStateMgr::EnterState(GameState state) {
    WindowMgr& windows = WindowMgr::Instance();
    switch (state) {
        case GameState::None:
        case GameState::GameOver:
            return;
        case GameState::Loading:
            windows.CloseWindow(kMainWindow);
            windows.OpenWindow<LoadingWindow>();
            return;
        case GameState::Main:
            windows.OpenWindow<ui::TopDataWindow>();
            windows.OpenWindow<ui::MainWindow>();
            // This sets the battle state to Game, which Launch::Update waits for before running
            // its battle steps.
            BattleMgr::Instance().StartBattle();
            return;
        case GameState::Battle:
            windows.OpenWindow(kBattleWindow);
            return;
        case GameState::TornadoGame:
            windows.CloseWindow(kTopDataWindow);
            windows.CloseWindow(kMainWindow);
            windows.OpenWindow(kTornadoWindow);
            return;
    }
    // Each case above returns, so only a value without a case gets here.
    engine::Log::Error("Undefined:" + GameStateName(state));
}

}  // namespace framework
