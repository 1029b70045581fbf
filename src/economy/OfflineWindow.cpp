#include "economy/OfflineWindow.h"

#include <algorithm>

#include "economy/WorldMgr.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"

namespace economy {

bool OfflineWindow::OpenWindow(int offlineTime) {
    const double value = WorldMgr::Exists() ? WorldMgr::Instance().FactorysPerSecondIncome() * offlineTime : 0;
    // Written so that a NaN income opens nothing either.
    if (!(value > 0)) return false;
    OfflineWindow* window = Instance();
    if (!window) return false;
    // An income that overflowed still offers, and shows, the most gold a balance can hold.
    window->SetReward(std::min(value, framework::CurrencyMgr::GOLD_MAX));
    framework::WindowMgr::Instance().OpenWindow(kName);
    return window->HasOpen();
}

void OfflineWindow::SetReward(double value) {
    reward = value;
    if (txtCash) txtCash->text = framework::ToolMgr::ACNum(reward, false, 3);
}

void OfflineWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kClosePath, btnClose},
        {kCashPath, txtCash},
        {kAdPath, btnAD},
        {kDiamondPath, btnDiamond},
    });
}

void OfflineWindow::OnPreOpen() {
    collected = false;
    HookButtons();
}

// However the window closes (its buttons, or a change of game state closing every window of its
// group) the player keeps at least the single reward.
void OfflineWindow::OnPreClose() {
    UnhookButtons();
    if (!collected) Collect(1);
    framework::SoundMgr::Instance().PlaySound("click");
}

// Hooked only while open, so a tap on a button of the closing window pays nothing more.
void OfflineWindow::HookButtons() {
    UnhookButtons();
    if (btnClose) closeListener = btnClose->AddListener([this] { OnCloseClick(); });
    if (btnAD) adListener = btnAD->AddListener([this] { OnADClick(); });
    if (btnDiamond) diamondListener = btnDiamond->AddListener([this] { OnDiamondClick(); });
}

void OfflineWindow::UnhookButtons() {
    if (btnClose && closeListener != 0) btnClose->RemoveListener(closeListener);
    if (btnAD && adListener != 0) btnAD->RemoveListener(adListener);
    if (btnDiamond && diamondListener != 0) btnDiamond->RemoveListener(diamondListener);
    closeListener = adListener = diamondListener = 0;
}

void OfflineWindow::Collect(int mul) {
    if (collected) return;
    collected = true;
    framework::CurrencyMgr::Instance().AddCash(reward * mul);
    framework::Send::SendMsg(framework::SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Cash),
                             framework::UiFlyPoint(node()), kFlyCoins);
    framework::SoundMgr::Instance().PlaySound("UP");
}

void OfflineWindow::OnCloseClick() {
    Collect(1);
    CloseWindow();
}

void OfflineWindow::OnADClick() {
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The video may end after the window was closed another way, which has paid already.
    engine::ComponentRef<OfflineWindow> self(this);
    monetisation::MyAdManager::ShowRewardAD(monetisation::AdType::OfflineReward, [self] {
        if (OfflineWindow* window = self.Get()) window->SuccessAD();
    });
}

void OfflineWindow::SuccessAD() {
    if (!HasOpen() || collected) return;
    Collect(2);
    CloseWindow();
}

void OfflineWindow::OnDiamondClick() {
    if (collected) return;
    framework::CurrencyMgr& currency = framework::CurrencyMgr::Instance();
    if (currency.Diamond() < diamondCost) {
        framework::ZarvoMsgTipWindow::ShowTip(kNoDiamondTip);
        return;
    }
    currency.AddDiamond(-diamondCost);
    Collect(3);
    CloseWindow();
}

void OfflineWindow::OnCollectClick() {
    Collect(1);
    framework::SoundMgr::Instance().PlaySound("Click");
    CloseWindow();
}

}  // namespace economy
