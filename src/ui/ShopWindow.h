#pragma once

#include <memory>
#include <string_view>

#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "ui/ShopGroupViews.h"

namespace engine::ui {
class Button;
struct PointerEventData;
class RectTransform;
}  // namespace engine::ui

namespace ui {

// The page a caller wants the shop to show; values 3-7 are kept for pages the shop does not have.
enum class ShopPageType : int { NoAds = 0, IAP = 1, TimeWarp = 2 };

// The shop: one scrolling page with the ad-removal offers, the diamond packs and the time warps.
class ShopWindow : public framework::BaseWindowWrapper<ShopWindow> {
public:
    static constexpr std::string_view kName = "ShopWindow";
    static constexpr float kPageDelay = 0.1f;
    static constexpr float kPageScrollTime = 0.5f;
    static constexpr float kGroupGap = 20;

    // Opens the shop at a page; an open shop scrolls to it again.
    static void OpenWindow(ShopPageType page);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void RefreshGroups();
    // Where the page scroll puts the scrolled content for a page.
    float PageY(ShopPageType page) const;
    float ScrollY() const;

    engine::ui::Button* BtnClose() const { return btnClose; }
    NotAdsPanel* GetNotAdsPanel() const { return noAdsPanel.get(); }
    IAPPanel* GetIAPPanel() const { return iapPanel.get(); }
    TimeWarpGroup* GetTimeWarp() const { return timeWarp.get(); }
    ShopPageType pageType = ShopPageType::NoAds;

private:
    void OnCloseClick();
    void OnGroupsChange(const framework::MsgArgs& args);
    void OnRemoveAd(const framework::MsgArgs& args);
    void OnRefreshPurchView(const framework::MsgArgs& args);
    void OnLimitNotAdMsg(const framework::MsgArgs& args);
    void OnLangChange(const framework::MsgArgs& args);
    void Layout();
    void SchedulePageScroll();
    void ScrollToPage();
    void ScheduleTimeRefresh();
    void StopTimers();
    void OnDrag(const engine::ui::PointerEventData& data);
    void SetScrollY(float y);
    float MaxScroll() const;

    engine::ui::Button* btnClose = nullptr;
    engine::ui::RectTransform* groupParent = nullptr;
    engine::ui::RectTransform* viewport = nullptr;
    std::unique_ptr<NotAdsPanel> noAdsPanel;
    std::unique_ptr<IAPPanel> iapPanel;
    std::unique_ptr<TimeWarpGroup> timeWarp;
    int closeListener = 0;
    float contentHeight = 0;
    engine::TweenHandle pageTimer;
    engine::TweenHandle scrollTween;
    engine::TweenHandle timeTimer;
};

}  // namespace ui
