/*
 * Offers one gift at a time and pays its reward plain or multiplied. OpenWindow stores the gift
 * and a single drawn reward, then asks WindowMgr to open; OnPreOpen fills in the texts and starts
 * the delay of the plain collect button. Both ways of collecting end in CollectReward, which pays
 * and closes. OnPreClose recycles the gift and clears the pointers, and a null tipGiftInfo is what
 * tells the other methods that nothing is left to pay.
 */
#include "ui/gifts/TipGiftWindow.h"

#include <string>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"
#include "ui/UiText.h"
#include "ui/gifts/TipGiftInfo.h"

namespace ui {

namespace {

// "x10": the multiplier as the player reads it, without a fraction when it has none.
std::string GiftMulText(float mul) {
    // 10 equals its whole part and gives "x10"; 2.5 does not and gives "x2.500000", since
    // std::to_string prints six decimals.
    const auto whole = static_cast<long>(mul);
    return "x" + (static_cast<float>(whole) == mul ? std::to_string(whole) : std::to_string(mul));
}

}  // namespace

bool TipGiftWindow::OpenWindow(TipGiftInfo* tip) {
    if (!tip) {
        engine::Log::Error(std::string(kNullTipError));
        return false;
    }
    TipGiftWindow* window = Instance();
    if (!window || window->HasOpen()) return false;
    // Gift and reward are set before the window opens because OnPreOpen reads them. The reward is
    // drawn once and kept, so the amount shown is the amount paid.
    window->tipInfo = tip;
    window->tipGiftInfo = tip;
    window->reward = tip->GetRewardCount();
    framework::WindowMgr::Instance().OpenWindow(kName);
    if (window->HasOpen()) return true;
    // The window did not open, so the gift is let go again; otherwise the window would keep
    // pointing at a gift it does not show.
    window->tipInfo = nullptr;
    window->tipGiftInfo = nullptr;
    return false;
}

void TipGiftWindow::InitCtrl() {
    TipInfoWindow::InitCtrl();
    framework::Util::BindControls(node(), {
        {"Root/BG/imgRewardIcon", imgRewardIcon},
        {"Root/BG/txtCount/Iamge", imgCountIcon},
        {"Root/BG/txtDesc", txtDesc},
        {"Root/BG/txtCount", txtRewardCount},
        {"Root/BG/btnAD", btnAD},
        {"Root/BG/btnAD/layout/icon", imgAD},
        {"Root/BG/btnAD/layout/txtMul", txtAdMul},
        {"Root/BG/btnAD/txtCount", txtADReward},
    });
    // The label is written only here, so adMul needs its value before the controls are bound.
    SetPlainText(txtAdMul, GiftMulText(adMul));
    framework::SetVisible(btnOK, false);
}

// Hooked once, when the window is built, so reopening never adds a listener.
void TipGiftWindow::InitBtn() {
    TipInfoWindow::InitBtn();
    if (btnAD) btnAD->AddListener([this] { OnADClick(); });
}

void TipGiftWindow::OnPreOpen() {
    Refresh();
    StopDelay();
    // The window is not active yet, so the routine is owned through the runner; it still stops
    // with the window.
    coDelay = engine::RoutineRunner::Instance().Start(ShowOKLater(), this);
}

void TipGiftWindow::OnPreClose() {
    StopDelay();
    // Recycle needs the pointer, so it comes before the clearing. It makes the gift usable again
    // and lowers the owner's show count by one.
    if (tipGiftInfo) tipGiftInfo->Recycle();
    tipInfo = nullptr;
    tipGiftInfo = nullptr;
}

void TipGiftWindow::Refresh() {
    framework::Util::SetText(txtTitle, kTitleKey);
    if (tipGiftInfo) {
        if (imgIcon) framework::Util::SetSprite(imgIcon, tipGiftInfo->GetIconStr(true, 0), "UI");
        framework::Util::SetText(txtDesc, tipGiftInfo->refTipGift.Desc);
    }
    SetPlainText(txtRewardCount, framework::ToolMgr::ACNum(reward, false, 3));
    // The same product that CollectReward pays after a video: a reward of 600 shows 6000 at adMul
    // 10.
    SetPlainText(txtADReward, framework::ToolMgr::ACNum(reward * adMul, false, 3));
}

engine::Routine TipGiftWindow::ShowOKLater() {
    co_await engine::WaitSecondsRealtime{kOKDelay};
    // The routine is about to end, so its handle is dropped first and StopDelay has nothing stale
    // to stop.
    coDelay = {};
    framework::SetVisible(btnOK, true);
}

void TipGiftWindow::StopDelay() {
    // The runner may already be gone at shutdown; then only the handle is cleared.
    if (coDelay && engine::RoutineRunner::Exists()) engine::RoutineRunner::Instance().Stop(coDelay);
    coDelay = {};
}

void TipGiftWindow::OnOKClick() { CollectReward(1); }

void TipGiftWindow::OnCloseClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    CloseWindow();
}

void TipGiftWindow::OnADClick() {
    if (!HasOpen() || !tipGiftInfo) return;
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The video can outlive the window, so the callback holds a ComponentRef and does nothing once
    // the component is gone.
    engine::ComponentRef<TipGiftWindow> self(this);
    monetisation::MyAdManager::ShowRewardAD(monetisation::AdType::TipGift, [self] {
        if (TipGiftWindow* window = self.Get()) window->SuccessAD();
    });
}

void TipGiftWindow::SuccessAD() { CollectReward(adMul); }

// Pays once per opening: a second tap while the window shrinks away finds no gift any more.
void TipGiftWindow::CollectReward(float mul) {
    if (!HasOpen() || !tipGiftInfo) return;
    framework::Send::SendMsg(framework::SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Cash),
                             framework::UiFlyPoint(node()), kFlyCoins);
    framework::CurrencyMgr::Instance().AddCash(reward * mul);
    framework::SoundMgr::Instance().PlaySound("UP");
    // Closing comes last, because OnPreClose clears the gift that the check at the top relies on.
    CloseWindow();
}

}  // namespace ui
