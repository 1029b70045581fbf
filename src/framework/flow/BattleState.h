#pragma once

namespace framework {

// Whether the city runs: the managers' frame steps only run in Game.
enum class BattleState : int {
    Wait = 0,
    Game = 1,
    Pause = 2,
    WaitRevive = 3,
    GameOver = 4,
};

}  // namespace framework
