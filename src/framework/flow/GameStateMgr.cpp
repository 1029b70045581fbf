/*
 * Carries out a change of game phase: it records the old and new state, closes the windows of all
 * state groups and then opens those of the new state. Entering Main also starts the battle, which
 * lets the managers' battle steps run.
 */
#include "framework/flow/GameStateMgr.h"

#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/flow/BattleMgr.h"
#include "framework/flow/LoadingWindow.h"
#include "framework/ui/WindowMgr.h"

namespace framework {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    // Both fields are set before any window closes or opens, so code that runs during the switch
    // already reads the new state.
    preState = curState;
    curState = state;
    engine::Log::Info("GameState " + GameStateName(preState) + " -> " + GameStateName(curState) + " at frame " +
                      std::to_string(engine::Time::Instance().FrameCount()));
    WindowMgr& windows = WindowMgr::Instance();
    // Closing comes first; after EnterState it would also close newly opened windows that belong
    // to a state group.
    for (int group = kFirstStateGroup; group <= kLastStateGroup; ++group) windows.CloseGroupWindow(group);
    EnterState(state);
}

// The game's windows open by name: their classes live above the framework and register at start-up.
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
            windows.OpenWindow(kTopDataWindow);
            windows.OpenWindow(kMainWindow);
            // Runs on every entry to Main, not just the first, and after both windows have been
            // asked to open.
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
    engine::Log::Error("Undefined:" + GameStateName(state));
}

}  // namespace framework
