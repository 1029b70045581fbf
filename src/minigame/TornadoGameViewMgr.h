#pragma once

#include <string_view>

#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace minigame {

// Runs a mini-game while it is played: takes the city down and brings it back through the world
// manager's entry and exit, and values the reward.
class TornadoGameViewMgr : public framework::Singleton<TornadoGameViewMgr> {
public:
    static constexpr std::string_view kTornadoWindow = "TornadoWindow";

    TornadoGameViewMgr() = default;
    ~TornadoGameViewMgr();
    TornadoGameViewMgr(const TornadoGameViewMgr&) = delete;
    TornadoGameViewMgr& operator=(const TornadoGameViewMgr&) = delete;

    void Init();
    void Update(float dt);

    bool IsTornadoGame() const { return isTornadoGame; }
    // The player tornado's stage, 1 to 6; 1 while no game runs.
    int ViewLevel() const { return viewLevel; }
    // The reward of the game: the income per second of every world x (stage - 1) x 8, plus 100.
    double GetGain() const;

private:
    void Listen(bool on);
    void OnEnterTornadoGame(const framework::MsgArgs& args);
    void OnExitTornadoGame(const framework::MsgArgs& args);

    bool isTornadoGame = false;
    int viewLevel = 1;
    bool listening = false;
};

}  // namespace minigame
