#pragma once

#include <string>
#include <string_view>

#include "framework/ui/BaseWindowWrapper.h"
#include "monetisation/AdType.h"

namespace economy {
class FloorInfo;
}

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace ui {

// The prestige offer of a floor at level 25: the stage now and next, the income gain of the
// next prestige, and a rewarded video that carries it out.
//
// Stages count from 1: a floor that was never prestiged stands in stage 1, so the header never
// reads "Stage 0" and the next stage is the one the badge of the next prestige shows.
class ResetFloorWindow : public framework::BaseWindowWrapper<ResetFloorWindow> {
public:
    static constexpr std::string_view kName = "ResetFloorWindow";
    static constexpr std::string_view kCurStageKey = "Stage {0} - MAX";
    static constexpr std::string_view kNextStageKey = "Stage {0}";
    // Shown in place of the next stage once the floor has used all its prestiges.
    static constexpr std::string_view kNoNextStageKey = "Max";
    static constexpr monetisation::AdType kAdType = monetisation::AdType::ResetFloor;

    // Binds the floor (nullptr unbinds) and refreshes the texts.
    void SetFloor(economy::FloorInfo* floor);
    economy::FloorInfo* Floor() const { return floorInfo; }
    void Refresh();
    // The income gain of prestige n (4^n - 1) as the window shows it: "300%" for the first.
    static std::string ProfitText(int n);
    // The stage a floor stands in after `prestiges` prestiges.
    static int StageOf(int prestiges) { return prestiges + 1; }

    void OnResetClick();
    void OnCloseClick();
    void SuccessAD();

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;

    const engine::ui::Text* TxtCurStage() const { return txtCurStage; }
    const engine::ui::Text* TxtNextStage() const { return txtNextStage; }
    const engine::ui::Text* TxtProfit() const { return txtProfit; }
    const engine::ui::Image* ImgIcon() const { return imgIcon; }
    engine::ui::Button* BtnReset() const { return btnReset; }
    engine::ui::Button* BtnClose() const { return btnClose; }

private:
    // The stage, badge and income gain of prestige number `prestige`.
    void ShowOffer(int prestige);
    void ShowLastStage(int prestiges);

    engine::ui::Text* txtCurStage = nullptr;
    engine::ui::Text* txtNextStage = nullptr;
    engine::ui::Text* txtProfit = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnReset = nullptr;
    economy::FloorInfo* floorInfo = nullptr;
};

}  // namespace ui
