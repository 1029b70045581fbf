/*
 * Drives one tornado mini-game at a time from bus messages. An enter message is checked by
 * CanEnter, then Build takes two nodes from the pool, wraps them in views and sets isTornadoGame,
 * the flag that gates the frame step, the stick and the level gains. An exit message clears the
 * views and hands over to the world manager, while a start that cannot be built goes through
 * ReturnToCity. Init has to run first, since it registers the handlers.
 */
#include "minigame/TornadoGameViewMgr.h"

#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/data/RefMiniGame.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/flow/LoadingWindow.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/WindowMgr.h"
#include "minigame/MiniGameCityScene.h"
#include "minigame/TornadoGameInfo.h"
#include "minigame/TornadoGameView.h"
#include "minigame/TornadoPlayerView.h"

namespace minigame {

using framework::Handler;
using framework::Send;
using framework::SendType;

TornadoGameViewMgr::TornadoGameViewMgr() = default;

TornadoGameViewMgr::~TornadoGameViewMgr() {
    cityReturn_.Kill();
    // The bus may already be gone at shutdown, so it is asked for before the handlers are taken
    // off.
    if (listening && Send::Exists()) Listen(false);
}

void TornadoGameViewMgr::Init() {
    // The flag keeps a repeated Init from registering the same handlers twice.
    if (!listening) Listen(true);
    InstallMiniGameCityScene();
}

void TornadoGameViewMgr::Listen(bool on) {
    // One list serves both directions, so a message added below is also unregistered without
    // further work.
    auto change = on ? &Send::RegisterMsg : &Send::UnregisterMsg;
    change(SendType::EnterTornadoGame, Handler(this, &TornadoGameViewMgr::OnEnterTornadoGame));
    change(SendType::ExitTornadoGame, Handler(this, &TornadoGameViewMgr::OnExitTornadoGame));
    change(SendType::CtrlDrag, Handler(this, &TornadoGameViewMgr::OnCtrlDrag));
    change(SendType::CtrlUp, Handler(this, &TornadoGameViewMgr::OnCtrlUp));
    change(SendType::PlayerLevelUp, Handler(this, &TornadoGameViewMgr::OnPlayerLevelUp));
    listening = on;
}

void TornadoGameViewMgr::Update(float dt) {
    // The views outlive a game, so their presence alone does not mean that one is running.
    if (!isTornadoGame) return;
    // The player steps first, so its posOffest already belongs to this frame when the arena steps.
    if (player_) player_->Update(dt);
    if (gameView_) gameView_->Update(dt);
}

int TornadoGameViewMgr::ViewLevel() const { return player_ ? player_->ViewLevel : 1; }

double TornadoGameViewMgr::GetGain() const {
    const double income = economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().FactorysPerSecondIncome() : 0;
    // With an income of 50 at stage 4 this is 50 x 3 x 8 + 100 = 1300. At stage 1 the income term
    // is zero and the reward is the flat 100.
    return income * (ViewLevel() - 1) * 8 + 100;
}

const framework::RefMiniGame* TornadoGameViewMgr::CanEnter(const TornadoGameInfo* info) {
    if (!info || !info->refTornado) {
        engine::Log::Error("TornadoGameViewMgr: a mini-game without its table row cannot start");
        return nullptr;
    }
    // Logs "error RefMiniGame is Null!" when the scene has no row.
    return framework::RefMiniGame::GetRef(*info->refTornado);
}

void TornadoGameViewMgr::OnEnterTornadoGame(const framework::MsgArgs& args) {
    const TornadoGameInfo* info = args.Object<TornadoGameInfo>(0);
    if (isTornadoGame) {
        // Only logged: ReturnToCity here would bring the city back while the first game still
        // runs.
        engine::Log::Error("TornadoGameViewMgr: a mini-game runs already; the second start is ignored");
        return;
    }
    const framework::RefMiniGame* refMini = CanEnter(info);
    if (!refMini) {
        engine::Log::Error("TornadoGameViewMgr: the mini-game cannot start; the city stays");
        ReturnToCity();
        return;
    }
    // Both may be dereferenced: CanEnter returns null for a missing info, so a row implies an
    // info.
    Build(*info, *refMini);
}

void TornadoGameViewMgr::Build(const TornadoGameInfo& info, const framework::RefMiniGame& refMini) {
    framework::ObjectPool& pool = framework::ObjectPool::Instance();
    engine::Node* playerNode = pool.Get(TornadoPlayerView::kPoolFolder, TornadoPlayerView::kTemplate, false);
    engine::Node* arenaNode = pool.Get(TornadoGameView::kPoolFolder, TornadoGameView::kTemplate, false);
    if (!playerNode || !arenaNode) {
        engine::Log::Error("TornadoGameViewMgr: the arena or the player's tornado is missing; the city stays");
        // One node may have been obtained although the other failed; it goes back so the pool does
        // not lose it.
        if (playerNode) pool.Recycle(playerNode);
        if (arenaNode) pool.Recycle(arenaNode);
        ReturnToCity();
        return;
    }
    // Replaces the views the last game left behind, so pointers taken earlier from tornadoPlayer
    // or GameView are stale from here on.
    player_ = std::make_unique<TornadoPlayerView>(*playerNode);
    gameView_ = std::make_unique<TornadoGameView>(*arenaNode);
    // The start points are the scene's: the scene is chosen before the player is placed, and the
    // buildings know their player from the start.
    gameView_->SetData(info, player_.get());
    if (!gameView_->SceneNode()) {
        // An arena without the game's scene would be an empty field until the time ran out.
        engine::Log::Error("TornadoGameViewMgr: the arena has no scene for the mini-game; the city stays");
        // ClearData gives the nodes back, so it runs before the views are destroyed. Unlike after
        // a normal exit the views are dropped as well, and ViewLevel falls back to 1.
        TearDown();
        player_.reset();
        gameView_.reset();
        ReturnToCity();
        return;
    }
    player_->SetData(refMini, gameView_->birthPosList, gameView_->SceneNode());
    // Without this node SetBounds is not called and the tornado is not held in.
    if (const engine::Node* ground = gameView_->SceneNode()->Find(kGroundName)) {
        // A plane is 10 x 10 units before its scale.
        const engine::Vec3 half = ground->LossyScale() * 5.0f;
        // A ground at x = 10 with an x scale of 4 has a half of 20, so the tornado may move from x
        // = -10 to x = 30.
        player_->SetBounds(ground->Position() - half, ground->Position() + half);
    }
    // Set last, so Update and the stick handlers stay idle until both views are filled.
    isTornadoGame = true;
}

// The card has already sent the city down the way into the game, and the loading screen waits
// for the game: both are turned back.
void TornadoGameViewMgr::ReturnToCity() {
    if (framework::LoadingWindow* loading = framework::LoadingWindow::Instance()) loading->isMain = true;
    // A second refusal before the timer fires replaces the pending return instead of adding
    // another.
    cityReturn_.Kill();
    cityReturn_ = framework::ToolMgr::Timer(0, [] {
        if (economy::WorldMgr::Exists()) economy::WorldMgr::Instance().ExitTornadoGame();
    });
}

void TornadoGameViewMgr::OnExitTornadoGame(const framework::MsgArgs& /*args*/) {
    // A repeated exit message must not close the window and leave the game a second time.
    if (!isTornadoGame) return;
    TearDown();
    framework::WindowMgr::Instance().CloseWindow(kTornadoWindow);
    economy::WorldMgr::Instance().ExitTornadoGame();
}

void TornadoGameViewMgr::TearDown() {
    if (player_) player_->ClearData();
    if (gameView_) gameView_->ClearData();
    // The views stay (their nodes are in the pool): the result window may still ask the stage.
    isTornadoGame = false;
}

void TornadoGameViewMgr::OnCtrlDrag(const framework::MsgArgs& args) {
    if (!isTornadoGame || !player_) return;
    const engine::Vec2 dir = args.Vector2(0);
    // The stick's y becomes the world's z and the height stays 0: (0.6, 0.8) turns into (0.6, 0,
    // 0.8).
    player_->Drag({dir.x, 0, dir.y});
}

void TornadoGameViewMgr::OnCtrlUp(const framework::MsgArgs& /*args*/) {
    if (isTornadoGame && player_) player_->PointUp();
}

void TornadoGameViewMgr::OnPlayerLevelUp(const framework::MsgArgs& /*args*/) {
    if (!isTornadoGame || !player_) return;
    // Level counts every gain. It is raised before the call because ViewLevelUp looks up the new
    // value.
    player_->Level += 1;
    player_->ViewLevelUp();
}

}  // namespace minigame
