#pragma once

#include <string_view>

#include "framework/core/Singleton.h"

namespace framework {
class MsgArgs;
}

namespace economy {

// Restarts the whole game once the last world is full: gold, research and every world's
// progress start over from world 1000 (diamonds are kept), and the game-clear window shows.
class ResetWorldMgr : public framework::Singleton<ResetWorldMgr> {
public:
    static constexpr std::string_view RESET_WORLD_LEVEL_KEY = "RESET_WORLD_LEVEL";
    // A save whose current world is this or later is from a finished game.
    static constexpr int RESET_FROM_WORLD_ID = 1027;

    // Reads the restart count; a save past the last world zeroes gold at once and restarts at
    // the next battle start.
    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    // The battle begins: restart when pending, else check whether the game is complete.
    void StartBattle();

    // How many times the game was restarted.
    int ResetWorldLevel() const { return m_resetWorldLevel; }
    // Stores it and sends ResetWorldLevelChange.
    void SetResetWorldLevel(int value);

    void Reset();

    bool IsReset = false;  // not stored: a finished save is detected at start-up

private:
    void OnTryResetWorld(const framework::MsgArgs& args);

    int m_resetWorldLevel = 0;
};

}  // namespace economy
