/*
 * Starts the game over and counts how often it has done so. Init only marks a stored world at or
 * past RESET_FROM_WORLD_ID as due; StartBattle then carries out the reset, or has WorldMgr check
 * for completion when none is due. A TryResetWorld message runs the same Reset at once.
 */
#include "economy/ResetWorldMgr.h"

#include "economy/GameClearWindow.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/WindowMgr.h"

namespace economy {

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;

}  // namespace

void ResetWorldMgr::Init() {
    m_resetWorldLevel = framework::LocalSave::GetInt(RESET_WORLD_LEVEL_KEY, 0);
    // With nothing stored, the first world is assumed.
    const int storedWorld = framework::LocalSave::GetInt(WorldMgr::CURRENT_WORLD_KEY, WorldMgr::FIRST_WORLD_ID);
    if (storedWorld >= RESET_FROM_WORLD_ID) {
        IsReset = true;
        framework::CurrencyMgr::Instance().SetGold(0);
    }
    InitMsg();
}

void ResetWorldMgr::InitMsg() { Send::RegisterMsg(SendType::TryResetWorld, Handler(this, &ResetWorldMgr::OnTryResetWorld)); }

void ResetWorldMgr::ClearMsg() { Send::UnregisterMsg(SendType::TryResetWorld, Handler(this, &ResetWorldMgr::OnTryResetWorld)); }

void ResetWorldMgr::StartBattle() {
    if (IsReset) {
        Reset();
    } else {
        WorldMgr::Instance().CheckAllComplete();
    }
}

void ResetWorldMgr::SetResetWorldLevel(int value) {
    m_resetWorldLevel = value;
    framework::LocalSave::SetInt(RESET_WORLD_LEVEL_KEY, value);
    Send::SendMsg(SendType::ResetWorldLevelChange);
}

void ResetWorldMgr::Reset() {
    framework::WindowMgr::Instance().OpenWindow<GameClearWindow>();
    // Dropped here so that the next StartBattle checks for completion instead of resetting again.
    IsReset = false;
    // Stored and announced before gold, research and worlds are cleared, so listeners to
    // ResetWorldLevelChange run while those still hold their old values.
    SetResetWorldLevel(m_resetWorldLevel + 1);
    framework::CurrencyMgr::Instance().SetGold(0);
    // Research first: the worlds' reset takes up the profits of the research now at 0, or the
    // boost extensions and payment speed of the old research would stay until the next purchase.
    UpgradeMgr::Instance().Reset();
    WorldMgr::Instance().Reset();
    Send::SendMsg(SendType::RefreshMoveSpeed);
}

void ResetWorldMgr::OnTryResetWorld(const framework::MsgArgs& /*args*/) { Reset(); }

}  // namespace economy
