#pragma once

#include <string_view>

#include "engine/store/SaveHealth.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace ui {

// Tells the player that progress cannot be saved, and why; OK closes it. SaveNoticeMgr opens it
// once per change of the save's state.
class SaveNoticeWindow : public framework::BaseWindowWrapper<SaveNoticeWindow> {
public:
    static constexpr std::string_view kName = "SaveNoticeWindow";
    static constexpr std::string_view kReasonPath = "Root/BG/txtReason";
    static constexpr std::string_view kOkPath = "Root/BG/btnOK";
    static constexpr std::string_view kNoFileKey = "No save file can be made in this folder.";
    static constexpr std::string_view kReadOnlyKey = "The saved game is read-only.";
    static constexpr std::string_view kFailingKey = "Writing the save failed: {0}";

    // Sets the line that says why, then opens the window (an open one only changes its line).
    static void Show(const engine::SaveHealth& health);

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

    const engine::ui::Text* TxtReason() const { return txtReason; }
    engine::ui::Button* BtnOk() const { return btnOk; }

private:
    void SetReason(const engine::SaveHealth& health);

    engine::ui::Text* txtReason = nullptr;
    engine::ui::Button* btnOk = nullptr;
    int okListener = 0;
};

}  // namespace ui
