#pragma once

#include <memory>
#include <string_view>

#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace framework {
class RefMiniGame;
}

namespace minigame {

class TornadoGameView;
class TornadoPlayerView;
struct TornadoGameInfo;

// Runs a mini-game while it is played: builds the arena and the player's tornado when a game is
// entered, steers the tornado from the stick, steps both every frame, and tears them down and
// brings the city back through the world manager when the game is left.
class TornadoGameViewMgr : public framework::Singleton<TornadoGameViewMgr> {
public:
    static constexpr std::string_view kTornadoWindow = "TornadoWindow";
    // The scene's walkable plane: the tornado stays on it.
    static constexpr std::string_view kGroundName = "Ground";

    TornadoGameViewMgr();
    ~TornadoGameViewMgr();
    TornadoGameViewMgr(const TornadoGameViewMgr&) = delete;
    TornadoGameViewMgr& operator=(const TornadoGameViewMgr&) = delete;

    // Listens, and tells the fight and the camera whether a game runs.
    void Init();
    void Update(float dt);

    bool IsTornadoGame() const { return isTornadoGame; }
    // The player tornado's stage, 1 to 6: of the running or the last game, 1 before any.
    int ViewLevel() const;
    // The reward of the game: the income per second of every world x (stage - 1) x 8, plus 100.
    double GetGain() const;
    // The arena row of a game, or nothing (logged) when the game cannot be played. The card
    // asks before it leaves the city.
    static const framework::RefMiniGame* CanEnter(const TornadoGameInfo* info);

    TornadoPlayerView* tornadoPlayer() const { return player_.get(); }
    TornadoGameView* GameView() const { return gameView_.get(); }

private:
    void Listen(bool on);
    void OnEnterTornadoGame(const framework::MsgArgs& args);
    void OnExitTornadoGame(const framework::MsgArgs& args);
    void OnCtrlDrag(const framework::MsgArgs& args);
    void OnCtrlUp(const framework::MsgArgs& args);
    void OnPlayerLevelUp(const framework::MsgArgs& args);
    void Build(const TornadoGameInfo& info, const framework::RefMiniGame& refMini);
    void TearDown();
    void ReturnToCity();

    std::unique_ptr<TornadoPlayerView> player_;
    std::unique_ptr<TornadoGameView> gameView_;
    bool isTornadoGame = false;
    bool listening = false;
    // A refused game: the world manager takes the city down right after the refusal, so it is
    // brought back on the next step.
    engine::TweenHandle cityReturn_;
};

}  // namespace minigame
