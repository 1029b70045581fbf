#pragma once

#include <string_view>

#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace ui {

class TipGiftInfo;

// The treasure ("attack the bank"): three times a random gift's gold, and money items dropped
// into the city. Closing it frees the gift's place.
class GoldItemWindow : public framework::BaseWindowWrapper<GoldItemWindow> {
public:
    static constexpr std::string_view kName = "GoldItemWindow";
    static constexpr std::string_view kTitleKey = "ATTACK THE BANK";
    static constexpr std::string_view kDescKey = "Great! The tornado destroyed the bank and got a lot of money!";
    static constexpr std::string_view kNullTipError = "tipGiftInfo cant be null";
    static constexpr int kFlyCoins = 10;
    static constexpr int kMoneyItems = 20;

    // Opens the window for the treasure with a newly drawn reward. False, and nothing opens, for
    // a missing gift, a window that cannot be had or one that is open for another gift already.
    static bool OpenWindow(TipGiftInfo* tip, int factoryID);

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void OnSellClick();

    double Reward() const { return reward; }
    int FactoryID() const { return factoryID; }
    const TipGiftInfo* GiftInfo() const { return tipGiftInfo; }
    engine::ui::Button* BtnSell() const { return btnSell; }
    const engine::ui::Text* TxtTitle() const { return txtTitle; }
    const engine::ui::Text* TxtDesc() const { return txtDesc; }
    const engine::ui::Text* TxtCount() const { return txtCount; }
    const engine::ui::Image* ImgIcon() const { return imgIcon; }

private:
    void Refresh();

    engine::ui::Button* btnSell = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtCount = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    TipGiftInfo* tipGiftInfo = nullptr;
    int factoryID = 0;
    double reward = 0;
};

}  // namespace ui
