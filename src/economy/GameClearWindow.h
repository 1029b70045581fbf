#pragma once

#include <string_view>

#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
}

namespace economy {

// Shown when the whole game has been completed and starts over; its one button loads world
// 1000 again.
class GameClearWindow : public framework::BaseWindowWrapper<GameClearWindow> {
public:
    static constexpr std::string_view kName = "GameClearWindow";
    static constexpr std::string_view kHirePath = "Root/BG/btnHire";

    void InitCtrl() override;
    void InitBtn() override;

    engine::ui::Button* HireButton() const { return btnHire; }

private:
    void OnHireClick();

    engine::ui::Button* btnHire = nullptr;
};

}  // namespace economy
