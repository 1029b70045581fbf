#pragma once

#include <string_view>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "ui/spin/SpinView.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace ui {

// The wheel of fortune: one rewarded video a spin, ten a day; the wheel turns three whole turns
// and on to the drawn segment in 3 s, and pays that segment's prize when it stops.
class SpinWindow : public framework::BaseWindowWrapper<SpinWindow> {
public:
    static constexpr std::string_view kName = "SpinWindow";
    static constexpr std::string_view kSpinPath = "Root/BG/btnHire";
    static constexpr std::string_view kClosePath = "Root/BG/btnClose";
    static constexpr std::string_view kWheelPath = "Root/BG/spinBg";
    static constexpr std::string_view kCounterPath = "Root/BG/txtRewardCount";
    static constexpr float kSpinTime = 3.0f;
    static constexpr float kWholeTurns = 1080.0f;
    // Gold flies as a handful of coins whatever the amount; diamonds fly one by one.
    static constexpr int kFlyCoins = 20;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnSpinClick();
    void OnCloseClick();
    // The video was watched: draw and turn.
    void SuccessAD();
    void StartSpin();
    // Lays the segments out from the spin table (step -360 / n degrees).
    void RefreshList();
    // The counter of videos left today.
    void Refresh();

    // The turn that brings the segment drawn as `index` under the pointer, from `currentZ`.
    float RotationTo(int index, float currentZ) const;
    bool Spinning() const { return static_cast<bool>(tweener); }

    engine::ui::Button* BtnSpin() const { return btnSpin; }
    engine::ui::Button* BtnClose() const { return btnClose; }
    engine::Node* SpinParent() const { return spinParent; }
    const engine::ui::Text* TextSpin() const { return textSpin; }
    const std::vector<SpinView>& Views() const { return viewList; }

private:
    void OnADTimeChange(const framework::MsgArgs& args);
    void OnSpinEnd(int index);
    void HookButtons();
    void UnhookButtons();

    engine::TweenHandle tweener;
    engine::ui::Button* btnSpin = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::Node* spinParent = nullptr;
    std::vector<SpinView> viewList;
    engine::ui::Text* textSpin = nullptr;
    int spinListener = 0;
    int closeListener = 0;
};

}  // namespace ui
