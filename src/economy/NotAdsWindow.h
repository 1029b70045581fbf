#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "monetisation/IAPData.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace economy {

// The no-ads offer that comes up now and then after adverts: seven ad-free days or no adverts
// ever. Leaving it always pays a few seconds of income, so the player who declines loses nothing
// by having seen it.
class NotAdsWindow : public framework::BaseWindowWrapper<NotAdsWindow> {
public:
    static constexpr std::string_view kName = "NotAdsWindow";
    static constexpr std::string_view kLimitPanelPath = "Root/BG/plane/limitnotads";
    static constexpr std::string_view kPlusPanelPath = "Root/BG/plane/noadsplus";
    static constexpr std::string_view kLimitBuyPath = "Root/BG/plane/limitnotads/btnBuy";
    static constexpr std::string_view kPlusBuyPath = "Root/BG/plane/noadsplus/btnBuy";
    static constexpr std::string_view kLimitCostPath = "Root/BG/plane/limitnotads/btnBuy/txtCount";
    static constexpr std::string_view kPlusCostPath = "Root/BG/plane/noadsplus/btnBuy/txtCount";
    static constexpr std::string_view kLimitTimePath = "Root/BG/plane/limitnotads/txtTime";
    static constexpr std::string_view kLimitDescPath = "Root/BG/plane/limitnotads/txtDesc";
    static constexpr std::string_view kClosePath = "Root/BG/btnClose";
    static constexpr std::string_view kValidTime = "current valid time:{0}{1}";
    static constexpr int kFlyCoins = 10;
    static constexpr int kMoneyItems = 20;
    // A moment for the waiting window's answer to show before the offer goes.
    static constexpr float kCloseAfterPurchase = 0.1f;

    // The time left as hours (beyond 24 when days remain), minutes and seconds: "167:59:59".
    static std::string FormatTimeLeft(int64_t seconds);

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnRemoveAd(const framework::MsgArgs& args);
    void OnLimitNotAdMsg(const framework::MsgArgs& args);
    void OnLimitClick();
    void OnNoadsPlusClick();
    void OnCloseClick();
    // The gold the closing gift pays, as of now.
    double CloseReward() const;

    engine::ui::Button* BtnLimit() const { return btnLimit; }
    engine::ui::Button* BtnNoadsPlus() const { return btnNoadsPlus; }
    engine::ui::Button* BtnClose() const { return btnClose; }
    const engine::ui::Text* TxtLimitCost() const { return txtLimitCost; }
    const engine::ui::Text* TxtPlusCost() const { return txtPlusCost; }
    const engine::ui::Text* TxtLimitTime() const { return txtLimitTime; }
    const engine::ui::Text* TxtLimitDesc() const { return txtLimitDesc; }

    int reward = 6;  // seconds of income given on closing
    float refreshTime = 1.0f;

private:
    void ShowPrices();
    void RefreshLimit();
    void RefreshTime();
    void ScheduleRefresh();
    void StopTimers();
    void Buy(monetisation::IAPRewardType type);
    void PayCloseGift();

    engine::Node* limitPanel = nullptr;
    engine::Node* plusPanel = nullptr;
    engine::ui::Button* btnLimit = nullptr;
    engine::ui::Button* btnNoadsPlus = nullptr;
    engine::ui::Text* txtLimitCost = nullptr;
    engine::ui::Text* txtPlusCost = nullptr;
    engine::ui::Text* txtLimitTime = nullptr;
    engine::ui::Text* txtLimitDesc = nullptr;
    engine::ui::Button* btnClose = nullptr;
    bool gifted = false;
    engine::TweenHandle refreshTimer;
    engine::TweenHandle closeTimer;
};

}  // namespace economy
