/*
 * Shows the reward of a treasure gift and pays it out as cash when the button is tapped.
 * OpenWindow stores the gift, the world and the reward, then asks the window manager to open,
 * which leads to OnPreOpen filling in the texts. OnSellClick pays and closes, and OnPreClose
 * recycles the gift, so its place is freed on closing even without a payment.
 */
#include "ui/gifts/GoldItemWindow.h"

#include <string>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/WindowMgr.h"
#include "monetisation/MyAdManager.h"
#include "ui/UiText.h"
#include "ui/gifts/TipGiftInfo.h"

namespace ui {

bool GoldItemWindow::OpenWindow(TipGiftInfo* tip, int worldID) {
    if (!tip) {
        engine::Log::Error(std::string(kNullTipError));
        return false;
    }
    GoldItemWindow* window = Instance();
    // An open window still holds its own gift, which a second one would overwrite before it was
    // recycled.
    if (!window || window->HasOpen()) return false;
    window->tipGiftInfo = tip;
    window->factoryID = worldID;
    // Drawn once and kept, so the amount shown is the amount paid. It has to be set before the
    // window opens, because Refresh reads it.
    window->reward = tip->GetRewardCount();
    framework::WindowMgr::Instance().OpenWindow(kName);
    if (window->HasOpen()) return true;
    // The window did not open, so the gift is let go without Recycle and stays with the caller.
    window->tipGiftInfo = nullptr;
    return false;
}

void GoldItemWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {"Root/btnOK", btnSell},
        {"Root/title/txtTitle", txtTitle},
        {"Root/txtTip", txtDesc},
        {"Root/txtCount", txtCount},
        {"Root/iconGold", imgIcon},
    });
}

// Hooked once, when the window is built, so reopening never adds a listener.
void GoldItemWindow::InitBtn() {
    if (btnSell) btnSell->AddListener([this] { OnSellClick(); });
}

void GoldItemWindow::OnPreOpen() { Refresh(); }

void GoldItemWindow::OnPreClose() {
    if (tipGiftInfo) tipGiftInfo->Recycle();
    tipGiftInfo = nullptr;
}

void GoldItemWindow::Refresh() {
    framework::Util::SetText(txtTitle, kTitleKey);
    framework::Util::SetText(txtDesc, kDescKey);
    if (imgIcon && tipGiftInfo) framework::Util::SetSprite(imgIcon, tipGiftInfo->GetIconStr(false, factoryID), "UI");
    SetPlainText(txtCount, framework::ToolMgr::ACNum(reward, false, 3));
}

// Pays once per opening: a second tap while the window shrinks away finds no gift any more.
void GoldItemWindow::OnSellClick() {
    if (!HasOpen() || !tipGiftInfo) return;
    framework::Send::SendMsg(framework::SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Cash),
                             framework::UiFlyPoint(node()), kFlyCoins);
    // The payment uses the stored reward, not the gift, which OnPreClose lets go of.
    framework::CurrencyMgr::Instance().AddCash(reward);
    CloseWindow();
    framework::SoundMgr::Instance().PlaySound("UP");
    monetisation::MyAdManager::ShowInterstitialAD();
    framework::Send::SendMsg(framework::SendType::AddMoneyItem, kMoneyItems);
}

}  // namespace ui
