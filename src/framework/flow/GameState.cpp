/*
 * Turns a game state into text, as used in log lines.
 */
#include "framework/flow/GameState.h"

namespace framework {

std::string GameStateName(GameState state) {
    switch (state) {
        case GameState::None: return "None";
        case GameState::Loading: return "Loading";
        case GameState::Main: return "Main";
        case GameState::Battle: return "Battle";
        case GameState::TornadoGame: return "TornadoGame";
        case GameState::GameOver: return "GameOver";
    }
    // Reached only by a value outside the enum, for example 7, which gives "7".
    return std::to_string(static_cast<int>(state));
}

}  // namespace framework
