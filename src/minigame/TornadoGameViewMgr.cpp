#include "minigame/TornadoGameViewMgr.h"

#include "economy/WorldMgr.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/ui/WindowMgr.h"

namespace minigame {

using framework::Handler;
using framework::Send;
using framework::SendType;

TornadoGameViewMgr::~TornadoGameViewMgr() {
    if (listening && Send::Exists()) Listen(false);
}

void TornadoGameViewMgr::Init() {
    if (!listening) Listen(true);
}

void TornadoGameViewMgr::Listen(bool on) {
    auto change = on ? &Send::RegisterMsg : &Send::UnregisterMsg;
    change(SendType::EnterTornadoGame, Handler(this, &TornadoGameViewMgr::OnEnterTornadoGame));
    change(SendType::ExitTornadoGame, Handler(this, &TornadoGameViewMgr::OnExitTornadoGame));
    listening = on;
}

void TornadoGameViewMgr::Update(float /*dt*/) {}

double TornadoGameViewMgr::GetGain() const {
    const double income = economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().FactorysPerSecondIncome() : 0;
    return income * (viewLevel - 1) * 8 + 100;
}

void TornadoGameViewMgr::OnEnterTornadoGame(const framework::MsgArgs& /*args*/) {
    viewLevel = 1;
    isTornadoGame = true;
}

void TornadoGameViewMgr::OnExitTornadoGame(const framework::MsgArgs& /*args*/) {
    if (!isTornadoGame) return;
    framework::WindowMgr::Instance().CloseWindow(kTornadoWindow);
    isTornadoGame = false;
    economy::WorldMgr::Instance().ExitTornadoGame();
}

}  // namespace minigame
