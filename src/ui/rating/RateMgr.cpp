/*
 * Listens on the message bus for a floor reaching a level and opens the rating question when the
 * pair matches the table. Init must run first, and Clear takes the handler off again.
 */
#include "ui/rating/RateMgr.h"

#include "engine/services/Services.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/ui/WindowMgr.h"
#include "ui/rating/RateWindow.h"

namespace ui {

using framework::Handler;
using framework::Send;
using framework::SendType;

void RateMgr::Init() { InitMsg(); }

void RateMgr::InitMsg() { Send::RegisterMsg(SendType::ShowRate, Handler(this, &RateMgr::OnShowRate)); }

void RateMgr::ClearMsg() { Send::UnregisterMsg(SendType::ShowRate, Handler(this, &RateMgr::OnShowRate)); }

void RateMgr::OnShowRate(const framework::MsgArgs& args) {
    const auto found = floorLvDic.find(args.Int(0));
    // Equality, not a threshold: (1, 15) opens the window, (1, 16) and (2, 15) do nothing.
    if (found == floorLvDic.end() || found->second != args.Int(1)) return;
    framework::WindowMgr::Instance().OpenWindow<RateWindow>();
}

void RateMgr::ShowRate() { engine::Services::Instance().Rating().RequestReview(); }

}  // namespace ui
