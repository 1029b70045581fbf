/*
 * Declares a window with two research panels, a close button and a text for the upgrade time. The
 * window owns both panels, while the button and the text are plain pointers. The lifecycle
 * overrides, the refresh methods and the two message handlers all work on this one set of members,
 * and the current upgrade type is a public field.
 */
#pragma once

#include <memory>
#include <string_view>

#include "economy/ResearchTypes.h"
#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "ui/research/ResearchIcons.h"
#include "ui/research/UpgradePanelProxy.h"

namespace engine::ui {
// Forward declarations are enough here, as the header handles both types through pointers alone.
class Button;
class Text;
}  // namespace engine::ui

namespace ui {

// The research window: gold research (Common) and diamond research (Epic) in two tabs, and the
// free videos left today. Opened by name from the main window's research button.
class UpgradeWindow : public framework::BaseWindowWrapper<UpgradeWindow> {
public:
    static constexpr std::string_view kName = "UpgradeWindow";
    static constexpr std::string_view kClosePath = "Root/BG/btnClose (1)";
    static constexpr std::string_view kFreePath = "Root/BG/TextFree";
    static constexpr std::string_view kCommonPath = "Root/BG/Common";
    static constexpr std::string_view kCommonTabPath = "Root/BG/btnCommon";
    static constexpr std::string_view kEpicPath = "Root/BG/Epic";
    static constexpr std::string_view kEpicTabPath = "Root/BG/btnEpic";

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void ChangeUpgradeType(economy::UpgradeType type);
    void RefreshUpgradeTime();
    void RefreshRows();

    economy::UpgradeType upgradeType = economy::UpgradeType::Common;

    // The window keeps ownership: a caller must not delete the panel or hold the pointer beyond
    // the window's life. It is null as long as no panel has been created.
    UpgradePanelProxy* Common() const { return common.get(); }
    UpgradePanelProxy* Epic() const { return epic.get(); }
    engine::ui::Button* BtnClose() const { return btnClose; }
    engine::ui::Text* TextUpgradeTime() const { return textUpgradeTime; }
    const ResearchIcons& Icons() const { return icons_; }

private:
    void OnCloseClick();
    void OnRowsChange(const framework::MsgArgs& args);
    void OnADTimeChange(const framework::MsgArgs& args);

    // Null until set, so BtnClose() and TextUpgradeTime() can return null.
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Text* textUpgradeTime = nullptr;
    ResearchIcons icons_;
    std::unique_ptr<UpgradePanelProxy> common;
    std::unique_ptr<UpgradePanelProxy> epic;
    int closeListener_ = 0;
};

}  // namespace ui
