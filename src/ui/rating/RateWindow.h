#pragma once

#include <string_view>

#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
}

namespace ui {

// One question: does the player like the game? Yes hands over to the platform's rating prompt.
class RateWindow : public framework::BaseWindowWrapper<RateWindow> {
public:
    static constexpr std::string_view kName = "RateWindow";
    static constexpr std::string_view kYesPath = "Root/BG/btnYes";
    static constexpr std::string_view kNoPath = "Root/BG/btnNo";

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnYesClick();
    void OnNoClick();

    engine::ui::Button* BtnYes() const { return btnYes; }
    engine::ui::Button* BtnNo() const { return btnNo; }

private:
    engine::ui::Button* btnYes = nullptr;
    engine::ui::Button* btnNo = nullptr;
    int yesListener = 0;
    int noListener = 0;
};

}  // namespace ui
