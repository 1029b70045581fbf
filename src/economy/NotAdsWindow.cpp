/*
 * Offers two ad-removal products and pays a gift when it closes. Opening clears the gift mark and
 * old timers, fills in the prices and, while the limited product runs, starts a countdown that
 * reschedules itself. A buy click only starts the purchase; the outcome comes back over the
 * message bus, where LimitNotAdMsg redraws the limited panel and RemoveAd closes the window after
 * a short delay.
 */
#include "economy/NotAdsWindow.h"

#include <cstdio>

#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/ui/UiFlyPoint.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IAPWaitWindow.h"
#include "monetisation/NotAdsMgr.h"

namespace economy {

using framework::Handler;
using framework::Send;
using framework::SendType;
using monetisation::IAPRewardType;

std::string NotAdsWindow::FormatTimeLeft(int64_t seconds) {
    // A negative rest would put minus signs into the fields, so it shows as 0:00:00.
    if (seconds < 0) seconds = 0;
    char buffer[32];
    // Only minutes and seconds wrap at 60: 90061 seconds give 25 hours, 1501 % 60 = 1 minute and 1
    // second, "25:01:01". Even the largest 64-bit input has 16 hour digits, so the text fits the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buffer;
}

void NotAdsWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kLimitPanelPath, limitPanel},
        {kPlusPanelPath, plusPanel},
        {kLimitBuyPath, btnLimit},
        {kPlusBuyPath, btnNoadsPlus},
        {kLimitCostPath, txtLimitCost},
        {kPlusCostPath, txtPlusCost},
        {kLimitTimePath, txtLimitTime},
        {kLimitDescPath, txtLimitDesc},
        {kClosePath, btnClose},
    });
}

void NotAdsWindow::InitBtn() {
    if (btnLimit) btnLimit->AddListener([this] { OnLimitClick(); });
    if (btnNoadsPlus) btnNoadsPlus->AddListener([this] { OnNoadsPlusClick(); });
    if (btnClose) btnClose->AddListener([this] { OnCloseClick(); });
}

void NotAdsWindow::OnPreOpen() {
    // The mark belongs to one showing; left set, the next close would pay nothing.
    gifted = false;
    StopTimers();
    ShowPrices();
    RefreshLimit();
}

// However the window goes (its button, a purchase, a change of screen closing it) the gift is
// paid, once per showing.
void NotAdsWindow::OnPreClose() {
    StopTimers();
    PayCloseGift();
}

void NotAdsWindow::InitMsg() {
    Send::RegisterMsg(SendType::RemoveAd, Handler(this, &NotAdsWindow::OnRemoveAd));
    Send::RegisterMsg(SendType::LimitNotAdMsg, Handler(this, &NotAdsWindow::OnLimitNotAdMsg));
}

void NotAdsWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::RemoveAd, Handler(this, &NotAdsWindow::OnRemoveAd));
    Send::UnregisterMsg(SendType::LimitNotAdMsg, Handler(this, &NotAdsWindow::OnLimitNotAdMsg));
}

void NotAdsWindow::ShowPrices() {
    const monetisation::IAPManager& iap = monetisation::IAPManager::Instance();
    const monetisation::IAPData* limit = iap.FindByReward(IAPRewardType::NoAdsLimit7);
    const monetisation::IAPData* plus = iap.FindByReward(IAPRewardType::NoAdsPlus);
    // A product that is not found leaves its price blank, and Buy ignores a click on it.
    if (txtLimitCost) txtLimitCost->text = limit ? limit->desc : std::string();
    if (txtPlusCost) txtPlusCost->text = plus ? plus->desc : std::string();
}

// While the seven days run, the panel counts them down in place of its pitch, and the button is
// gone: buying again would start seven days from now and throw away the days still paid for.
void NotAdsWindow::RefreshLimit() {
    const bool running = monetisation::NotAdsMgr::Instance().limitNotAds();
    if (btnLimit) btnLimit->node().SetActive(!running);
    if (txtLimitDesc) txtLimitDesc->node().SetActive(!running);
    if (txtLimitTime) txtLimitTime->node().SetActive(running);
    RefreshTime();
    // LimitNotAdMsg can bring us here with a countdown already going; ScheduleRefresh kills that
    // one first, so two never tick side by side.
    if (running) ScheduleRefresh();
}

void NotAdsWindow::RefreshTime() {
    if (!txtLimitTime || !monetisation::NotAdsMgr::Instance().limitNotAds()) return;
    const int64_t left = monetisation::NotAdsMgr::Instance().GetLimitTime();
    framework::Util::SetText(txtLimitTime, kValidTime, {"\n", FormatTimeLeft(left)});
}

void NotAdsWindow::ScheduleRefresh() {
    if (refreshTimer) refreshTimer.Kill();
    refreshTimer = engine::tween::DelayedCall(refreshTime, [this] {
        // This call is the one the handle refers to, so it is emptied before ScheduleRefresh would
        // kill it.
        refreshTimer = {};
        // The chain ends here once the window is closed or the limited days are over.
        if (!HasOpen() || !monetisation::NotAdsMgr::Instance().limitNotAds()) return;
        RefreshTime();
        ScheduleRefresh();
    }, true);
}

void NotAdsWindow::StopTimers() {
    if (refreshTimer) refreshTimer.Kill();
    if (closeTimer) closeTimer.Kill();
    // OnRemoveAd takes a set closeTimer for a close already pending, so the handles are emptied as
    // well as killed.
    refreshTimer = {};
    closeTimer = {};
}

void NotAdsWindow::OnRemoveAd(const framework::MsgArgs&) {
    // A repeated message keeps the first delay instead of starting it again.
    if (closeTimer) return;
    closeTimer = engine::tween::DelayedCall(kCloseAfterPurchase, [this] {
        // Emptied first because closing runs StopTimers, which would otherwise kill the call being
        // executed.
        closeTimer = {};
        CloseWindow();
    }, true);
}

void NotAdsWindow::OnLimitNotAdMsg(const framework::MsgArgs&) { RefreshLimit(); }

void NotAdsWindow::OnLimitClick() { Buy(IAPRewardType::NoAdsLimit7); }

void NotAdsWindow::OnNoadsPlusClick() { Buy(IAPRewardType::NoAdsPlus); }

void NotAdsWindow::Buy(IAPRewardType type) {
    framework::SoundMgr::Instance().PlaySound("Click");
    const monetisation::IAPData* product = monetisation::IAPManager::Instance().FindByReward(type);
    // Leaves before the waiting window opens, as no purchase would follow to answer it.
    if (!product) return;
    monetisation::IAPWaitWindow::ShowWindow();
    monetisation::IAPManager::Instance().Purchase(product->id);
}

void NotAdsWindow::OnCloseClick() {
    framework::SoundMgr::Instance().PlaySound("Click");
    CloseWindow();
}

double NotAdsWindow::CloseReward() const {
    // Worked out at the moment of closing: an income of 250 per second with reward 6 pays 1500.
    // Without a WorldMgr the gift is 0.
    return WorldMgr::Exists() ? WorldMgr::Instance().FactorysPerSecondIncome() * reward : 0;
}

void NotAdsWindow::PayCloseGift() {
    if (gifted) return;
    // Set before paying, so a close that re-enters during the messages below cannot pay twice.
    gifted = true;
    framework::CurrencyMgr::Instance().AddCash(CloseReward());
    Send::SendMsg(SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Cash), framework::UiFlyPoint(node()),
                  kFlyCoins);
    Send::SendMsg(SendType::AddMoneyItem, kMoneyItems);
}

}  // namespace economy
