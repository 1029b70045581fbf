/*
 * Runs the shop page, a vertical stack of three group panels inside one scrolled parent. A refresh
 * updates the panels, then Layout places them and sets contentHeight, on which the scroll limits
 * depend, so layout has to come before a page scroll. A requested page waits in pageType until a
 * short timer starts the scroll tween, and a drag takes over from that tween. Bus messages refresh
 * the panels they concern. Closing stops the timers and the tween, whose callbacks hold a plain
 * pointer to the window.
 */
#include "ui/ShopWindow.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/SoundMgr.h"
#include "framework/ui/WindowMgr.h"
#include "monetisation/IAPManager.h"
#include "monetisation/NotAdsMgr.h"

namespace ui {

using framework::Handler;
using framework::Send;
using framework::SendType;

void ShopWindow::OpenWindow(ShopPageType page) {
    ShopWindow* window = Instance();
    if (!window) return;
    // Stored first, because the delayed ScrollToPage reads it. An open window gets its scroll
    // scheduled here; for a closed one OnPreOpen does it.
    window->pageType = page;
    if (window->HasOpen()) window->SchedulePageScroll();
    framework::WindowMgr::Instance().OpenWindow<ShopWindow>();
}

void ShopWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {"Root/btnClose", btnClose},
        {"Root/Scroll/groups", groupParent},
        {"Root/Scroll", viewport},
    });
    noAdsPanel = std::make_unique<NotAdsPanel>(FindCtrl("Root/Scroll/groups/NoAds"));
    iapPanel = std::make_unique<IAPPanel>(FindCtrl("Root/Scroll/groups/IAP"));
    timeWarp = std::make_unique<TimeWarpGroup>(FindCtrl("Root/Scroll/groups/TimeWarp"));
    if (viewport) {
        auto* trigger = viewport->node().GetOrAddComponent<engine::ui::EventTrigger>();
        trigger->AddListener(engine::ui::PointerEventType::Drag,
                             [this](const engine::ui::PointerEventData& data) { OnDrag(data); });
    }
}

void ShopWindow::OnPreOpen() {
    // Stops what an earlier showing may have left running, so that an old tween cannot move the
    // page after the reset to 0.
    StopTimers();
    SetScrollY(0);
    RefreshGroups();
    Send::SendMsg(SendType::SetBtnSetting, false);
    monetisation::IAPManager::Instance().CheckIAPInit();
    SchedulePageScroll();
    ScheduleTimeRefresh();
}

void ShopWindow::OnOpen() {
    monetisation::IAPManager::Instance().CheckIAPInit();
    framework::SoundMgr::Instance().PlaySound("click");
    Send::SendMsg(SendType::SetMainCameraEnable, false);
}

// Undoes the messages of OnPreOpen and OnOpen: the settings button and the main camera are
// switched on again.
void ShopWindow::OnPreClose() {
    StopTimers();
    Send::SendMsg(SendType::SetBtnSetting, true);
    framework::SoundMgr::Instance().PlaySound("click");
    Send::SendMsg(SendType::SetMainCameraEnable, true);
}

// The close listener lives exactly while the window is open, like its bus handlers.
void ShopWindow::InitMsg() {
    // An id of 0 means that no listener is attached, so a second InitMsg without a ClearMsg
    // between does not make one click close twice.
    if (btnClose && closeListener == 0) closeListener = btnClose->AddListener([this] { OnCloseClick(); });
    Send::RegisterMsg(SendType::UseItemChange, Handler(this, &ShopWindow::OnGroupsChange));
    Send::RegisterMsg(SendType::UnLockItemSuccess, Handler(this, &ShopWindow::OnGroupsChange));
    Send::RegisterMsg(SendType::RemoveAd, Handler(this, &ShopWindow::OnRemoveAd));
    Send::RegisterMsg(SendType::RefreshPurchView, Handler(this, &ShopWindow::OnRefreshPurchView));
    Send::RegisterMsg(SendType::LimitNotAdMsg, Handler(this, &ShopWindow::OnLimitNotAdMsg));
    Send::RegisterMsg(SendType::LangChange, Handler(this, &ShopWindow::OnLangChange));
}

void ShopWindow::ClearMsg() {
    if (btnClose && closeListener != 0) btnClose->RemoveListener(closeListener);
    closeListener = 0;
    // Each handler is built from the same object and method as in InitMsg. A message added there
    // needs its line here too, or the bus keeps calling a closed window.
    Send::UnregisterMsg(SendType::UseItemChange, Handler(this, &ShopWindow::OnGroupsChange));
    Send::UnregisterMsg(SendType::UnLockItemSuccess, Handler(this, &ShopWindow::OnGroupsChange));
    Send::UnregisterMsg(SendType::RemoveAd, Handler(this, &ShopWindow::OnRemoveAd));
    Send::UnregisterMsg(SendType::RefreshPurchView, Handler(this, &ShopWindow::OnRefreshPurchView));
    Send::UnregisterMsg(SendType::LimitNotAdMsg, Handler(this, &ShopWindow::OnLimitNotAdMsg));
    Send::UnregisterMsg(SendType::LangChange, Handler(this, &ShopWindow::OnLangChange));
}

void ShopWindow::RefreshGroups() {
    if (noAdsPanel) noAdsPanel->Refresh();
    if (iapPanel) iapPanel->Refresh();
    if (timeWarp) timeWarp->Refresh();
    Layout();
}

// The groups stack from the top in their heights, so a hidden ad-removal group leaves no gap.
void ShopWindow::Layout() {
    // Positions run downwards as negative numbers. Visible heights of 300 and 400 put the groups
    // at 0 and -320 and leave y at -740, so contentHeight is 740, with the 20 gap below the last
    // group included.
    float y = 0;
    for (ShopGroupView* group : {static_cast<ShopGroupView*>(noAdsPanel.get()), static_cast<ShopGroupView*>(iapPanel.get()),
                                 static_cast<ShopGroupView*>(timeWarp.get())}) {
        if (!group || !group->Visible()) continue;
        group->SetAnchoredY(y);
        y -= group->Height() + kGroupGap;
    }
    contentHeight = -y;
    if (groupParent) groupParent->sizeDelta.y = contentHeight;
}

// Turns a group's negative position into a positive scroll offset, cut to the scroll range. A
// group at -320 in a content of 740 and a viewport of 500 gives 240, not 320: the page stops at
// its end with the group lower in view.
float ShopWindow::PageY(ShopPageType page) const {
    switch (page) {
        case ShopPageType::TimeWarp: return timeWarp ? std::min(-timeWarp->AnchoredY(), MaxScroll()) : 0;
        case ShopPageType::IAP: return iapPanel ? std::min(-iapPanel->AnchoredY(), MaxScroll()) : 0;
        case ShopPageType::NoAds: return 0;
    }
    return 0;
}

float ShopWindow::ScrollY() const { return groupParent ? groupParent->AnchoredPosition().y : 0; }

void ShopWindow::SchedulePageScroll() {
    // A repeated request restarts the delay, so one scroll follows, to the page asked for last.
    if (pageTimer) pageTimer.Kill();
    pageTimer = engine::tween::DelayedCall(kPageDelay, [this] {
        pageTimer = {};
        ScrollToPage();
    }, true);
}

void ShopWindow::ScrollToPage() {
    // The target is read before pageType goes back to NoAds. The reset makes a request count once:
    // a later opening that names no page stays at the top.
    const float target = PageY(pageType);
    pageType = ShopPageType::NoAds;
    if (scrollTween) scrollTween.Kill();
    scrollTween = engine::tween::Float(ScrollY(), target, kPageScrollTime, [this](float y) { SetScrollY(y); }).SetUnscaled();
}

// The seven-day offer counts down every second while the days run.
void ShopWindow::ScheduleTimeRefresh() {
    // Killing the old timer keeps a single chain of ticks, however often this is called. The chain
    // ends by itself once limitNotAds() is false.
    if (timeTimer) timeTimer.Kill();
    if (!monetisation::NotAdsMgr::Instance().limitNotAds()) return;
    timeTimer = engine::tween::DelayedCall(noAdsPanel ? noAdsPanel->refreshTime : 1.0f, [this] {
        timeTimer = {};
        if (!HasOpen()) return;
        // The text is refreshed before the check for another tick, so the tick that finds the days
        // over still updates the panel.
        if (noAdsPanel) noAdsPanel->RefreshTime();
        ScheduleTimeRefresh();
    }, true);
}

void ShopWindow::StopTimers() {
    // Handles are emptied as well as killed, so later checks see them as not running.
    for (engine::TweenHandle* timer : {&pageTimer, &scrollTween, &timeTimer}) {
        if (*timer) timer->Kill();
        *timer = {};
    }
}

void ShopWindow::OnDrag(const engine::ui::PointerEventData& data) {
    // The tween sets the scroll position itself, so left running it would overwrite the drag on
    // its next step.
    if (scrollTween) scrollTween.Kill();
    scrollTween = {};
    SetScrollY(ScrollY() + data.canvasDelta.y);
}

void ShopWindow::SetScrollY(float y) {
    if (!groupParent) return;
    // MaxScroll is at least 0, which keeps the bounds of std::clamp in order even when the content
    // is shorter than the viewport.
    groupParent->SetAnchoredPosition({0, std::clamp(y, 0.0f, MaxScroll())});
}

float ShopWindow::MaxScroll() const {
    const float view = viewport ? viewport->Size().y : 0;
    return std::max(0.0f, contentHeight - view);
}

void ShopWindow::OnCloseClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    CloseWindow();
}

void ShopWindow::OnGroupsChange(const framework::MsgArgs&) { RefreshGroups(); }

void ShopWindow::OnRemoveAd(const framework::MsgArgs&) {
    // Only the ad panel changes, but its height or visibility moves the groups below it, hence the
    // new layout.
    if (noAdsPanel) noAdsPanel->Refresh();
    Layout();
}

void ShopWindow::OnRefreshPurchView(const framework::MsgArgs&) {
    if (noAdsPanel) noAdsPanel->Refresh();
    if (iapPanel) iapPanel->Refresh();
    Layout();
}

void ShopWindow::OnLimitNotAdMsg(const framework::MsgArgs&) {
    if (noAdsPanel) noAdsPanel->Refresh();
    Layout();
    // Starts the countdown if the days began while the shop was open; if none run, this just kills
    // the old timer.
    ScheduleTimeRefresh();
}

void ShopWindow::OnLangChange(const framework::MsgArgs&) {
    if (noAdsPanel) noAdsPanel->Refresh();
}

}  // namespace ui
