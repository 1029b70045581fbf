/*
 * Shows the result of a round and pays its reward. OpenWin fills the window through Show and then
 * opens it; the two buttons lead to Collect with a multiplier of 1 or kVideoMul. Collect pays,
 * sends the coins off and sets the timer that ends in LeaveGame. The collected flag ties these
 * steps together: Show clears it, Collect sets it, and the click handlers do nothing while it is
 * set.
 */
#include "ui/minigame/OverWindow.h"

#include <algorithm>

#include "camera/EffectStarters.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"

namespace ui {

using framework::Send;
using framework::SendType;

void OverWindow::OpenWin(double gain, int percent) {
    OverWindow* window = Instance();
    if (!window) return;
    // Must come before Show, which clears collected and would make a reward already taken payable
    // again.
    if (window->HasOpen()) return;
    window->Show(gain, percent);
    framework::WindowMgr::Instance().OpenWindow(kName);
}

void OverWindow::Show(double value, int percentDone) {
    gain = value;
    // Clamped so that the bar and the text agree: 130 shows as 100% with a fill of 1, and 45 gives
    // a fill of 0.45.
    percent = std::clamp(percentDone, 0, 100);
    collected = false;
    RefreshGold();
    const std::string amount = framework::ToolMgr::ACNum(gain, false, 3);
    if (txtGet) txtGet->text = amount;
    if (txtADGet) txtADGet->text = amount;
    if (imgProgress) imgProgress->SetFillAmount(static_cast<float>(percent) * 0.01f);
    framework::Util::SetText(txtProgress, kPercentKey, {percent});
}

void OverWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kMoneyIconPath, imgMoney},
        {kMoneyTextPath, txtMoney},
        {kGetPath, btnGet},
        {kGetTextPath, txtGet},
        {kADGetPath, btnADGet},
        {kADGetTextPath, txtADGet},
        {kProgressFillPath, imgProgress},
        {kProgressTextPath, txtProgress},
    });
}

void OverWindow::InitBtn() {
    if (btnGet) btnGet->AddListener([this] { OnGetClick(); });
    if (btnADGet) btnADGet->AddListener([this] { OnADGetClick(); });
}

// Sounds on every close, including the one that LeaveGame asks for.
void OverWindow::OnPreClose() { framework::SoundMgr::Instance().PlaySound("click"); }

void OverWindow::RefreshGold() {
    if (txtMoney) txtMoney->text = framework::ToolMgr::ACNum(framework::CurrencyMgr::Instance().Gold(), false, 3);
}

void OverWindow::OnGetClick() {
    // The button is checked as well, because its node is where the coins start.
    if (!HasOpen() || collected || !btnGet) return;
    Collect(framework::UiFlyPoint(btnGet->node()), 1);
}

void OverWindow::OnADGetClick() {
    if (!HasOpen() || collected || !btnADGet) return;
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The video may end after the window closed, or after the plain reward was taken.
    engine::ComponentRef<OverWindow> self(this);
    // The plain button can still be used until the video reports back, so the callback tests
    // everything again before it pays.
    monetisation::MyAdManager::ShowRewardAD(monetisation::AdType::MiniGameReward, [self] {
        OverWindow* window = self.Get();
        if (!window || !window->HasOpen() || window->collected || !window->btnADGet) return;
        window->Collect(framework::UiFlyPoint(window->btnADGet->node()), kVideoMul);
    });
}

void OverWindow::Collect(engine::Vec3 start, int mul) {
    if (collected) return;
    // Set before anything is paid. The window stays up for kExitDelay, and further taps or a late
    // video in that time must not pay again.
    collected = true;
    // A gain of 500 pays 500 with 12 coins for the plain button, and 2000 with 48 coins after a
    // video.
    framework::CurrencyMgr::Instance().AddCash(gain * mul);
    // The balance text does not update by itself, so it is written again after the payment.
    RefreshGold();
    framework::SoundMgr::Instance().PlaySound("UP");
    FlyCoins(start, mul * kCoinsPerMul);
    // The callback captures nothing, so it does not depend on this window still being there when
    // the delay is over.
    framework::ToolMgr::Timer(kExitDelay, [] { LeaveGame(); });
}

void OverWindow::FlyCoins(engine::Vec3 start, int count) {
    // The coins are only for show: without the icon to aim at none fly, but the reward has already
    // been added.
    if (!imgMoney) return;
    const engine::Vec3 target = framework::UiFlyPoint(*imgMoney);
    engine::Node* canvas = framework::UIRootTwoD::Instance().Panel(framework::WindowType::System);
    for (int i = 0; i < count; ++i) {
        engine::Node* fx = framework::ObjectPool::Instance().Get(kParticlePool, kCoinTemplate, canvas, true);
        // If the pool has no coin to give, the rest are skipped too.
        if (!fx) return;
        camera::StartFlyCoin(*fx, kCoinIcon, start, target, kCoinRotSpeed, kCoinSpeed);
    }
}

// Not tied to the window: leaving the game closes it with every window of the game.
void OverWindow::LeaveGame() {
    Send::SendMsg(SendType::ExitTornadoGame);
    Send::SendMsg(SendType::SetShowMiniGame);
    monetisation::MyAdManager::ShowInterstitialAD();
    framework::WindowMgr::Instance().CloseWindow(kName);
}

}  // namespace ui
