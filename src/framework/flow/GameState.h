#pragma once

#include <string>

namespace framework {

// The phase of the game; each value is also the number of the window group tied to it.
enum class GameState : int {
    None = 0,
    Loading = 1,
    Main = 2,
    Battle = 3,
    TornadoGame = 4,
    GameOver = 5,
};

// "Loading", "Main", ...; the number for a value outside the enum.
std::string GameStateName(GameState state);

}  // namespace framework
