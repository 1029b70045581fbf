#pragma once

#include <string_view>

#include "engine/Routine.h"
#include "framework/ui/TipInfoWindow.h"

namespace ui {

class TipGiftInfo;
class TipInfo;

// The random gift: pays its gold once, or ten times after a rewarded video. The plain collect
// button comes up 2 s after the window is first built, which leaves the video offer alone for a
// moment. However the window closes, the gift's place is freed.
class TipGiftWindow : public framework::TipInfoWindow<TipGiftWindow> {
public:
    static constexpr std::string_view kName = "TipGiftWindow";
    static constexpr std::string_view kTitleKey = "RANDOM GIFT";
    static constexpr std::string_view kNullTipError = "tipGiftInfo cant be null";
    static constexpr float kOKDelay = 2.0f;
    static constexpr int kFlyCoins = 10;

    // Opens the window for the gift with a newly drawn reward. False, and nothing opens, for a
    // missing gift, a window that cannot be had or one that is open for another gift already.
    static bool OpenWindow(TipGiftInfo* tip);

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void OnOKClick() override;
    void OnCloseClick() override;
    void OnADClick();
    void SuccessAD();

    double Reward() const { return reward; }
    const TipGiftInfo* GiftInfo() const { return tipGiftInfo; }
    engine::ui::Button* BtnOK() const { return btnOK; }
    engine::ui::Button* BtnClose() const { return btnClose; }
    engine::ui::Button* BtnAD() const { return btnAD; }
    const engine::ui::Text* TxtTitle() const { return txtTitle; }
    const engine::ui::Text* TxtDesc() const { return txtDesc; }
    const engine::ui::Text* TxtRewardCount() const { return txtRewardCount; }
    const engine::ui::Text* TxtADReward() const { return txtADReward; }
    const engine::ui::Text* TxtAdMul() const { return txtAdMul; }
    const engine::ui::Image* ImgIcon() const { return imgIcon; }

    float adMul = 10.0f;

private:
    void Refresh();
    void CollectReward(float mul);
    void StopDelay();
    engine::Routine ShowOKLater();

    TipInfo* tipInfo = nullptr;
    TipGiftInfo* tipGiftInfo = nullptr;
    engine::ui::Image* imgRewardIcon = nullptr;
    engine::ui::Image* imgCountIcon = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtRewardCount = nullptr;
    engine::ui::Button* btnAD = nullptr;
    engine::ui::Image* imgAD = nullptr;
    engine::ui::Text* txtAdMul = nullptr;
    engine::ui::Text* txtADReward = nullptr;
    double reward = 0;
    engine::RoutineHandle coDelay;
};

}  // namespace ui
