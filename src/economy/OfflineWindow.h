#pragma once

#include <string_view>

#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace economy {

// Welcomes the player back with the offline reward: a fixed number of seconds of the income of
// every world, collected once, doubled by a rewarded video or tripled for diamonds.
class OfflineWindow : public framework::BaseWindowWrapper<OfflineWindow> {
public:
    static constexpr std::string_view kName = "OfflineWindow";
    static constexpr std::string_view kClosePath = "Root/BG/btnClose";
    static constexpr std::string_view kCashPath = "Root/BG/missionsBg/txtCount";
    static constexpr std::string_view kAdPath = "Root/BG/btnCollect";
    static constexpr std::string_view kDiamondPath = "Root/BG/btnCollect (1)";
    static constexpr std::string_view kNoDiamondTip = "Not much diamonds";
    static constexpr int kFlyCoins = 10;

    // The reward of `offlineTime` seconds of income; the window opens only when it is above 0.
    // True when it opened (or was open already and now shows the new reward).
    static bool OpenWindow(int offlineTime);

    // Pays the reward `mul` times, once per opening.
    void Collect(int mul);
    void OnCloseClick();
    void OnADClick();
    void SuccessAD();
    void OnDiamondClick();
    // For a plain collect button: pays once and closes.
    void OnCollectClick();

    double Reward() const { return reward; }
    // Paid already since it opened.
    bool Collected() const { return collected; }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;

    engine::ui::Button* BtnClose() const { return btnClose; }
    engine::ui::Button* BtnAD() const { return btnAD; }
    engine::ui::Button* BtnDiamond() const { return btnDiamond; }
    const engine::ui::Text* TxtCash() const { return txtCash; }

    int diamondCost = 50;

private:
    void SetReward(double value);
    void HookButtons();
    void UnhookButtons();

    engine::ui::Button* btnClose = nullptr;
    engine::ui::Text* txtCash = nullptr;
    engine::ui::Button* btnAD = nullptr;
    engine::ui::Button* btnDiamond = nullptr;
    double reward = 0;
    bool collected = false;
    int closeListener = 0;
    int adListener = 0;
    int diamondListener = 0;
};

}  // namespace economy
