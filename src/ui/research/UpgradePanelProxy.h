#pragma once

#include <string_view>
#include <vector>

#include "economy/ResearchTypes.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace economy {
class UpgradeInfo;
}

namespace engine {
class Node;
namespace ui {
class Button;
class RecyclingScrollList;
}  // namespace ui
}  // namespace engine

namespace ui {

class ResearchIcons;
class UpgradeView;
class UpgradeWindow;

// One tab of the research window: its content (the list of the research of one type) and its
// tab button, which looks selected while the tab shows.
//
// The list is the recycling scroll list on "panel/upgrades" with the authored row
// "panel/upgrades/upgrade". The list wants its rows under a child "Content", so the tab makes
// that child when it is built and moves the authored row into it: the rows on screen are then
// "panel/upgrades/Content/upgrade_<n>".
class UpgradePanelProxy {
public:
    static constexpr std::string_view kViewportPath = "panel/upgrades";
    static constexpr std::string_view kRowPath = "panel/upgrades/upgrade";
    static constexpr std::string_view kTabOn = "tab_on";
    static constexpr std::string_view kTabOff = "tab_off";
    static constexpr std::string_view kTabAtlas = "Common";
    // The list is filled a moment after the window opens, once its layout has settled.
    static constexpr float kShowDelay = 0.05f;
    static constexpr float kSpacing = 10;
    static constexpr float kPaddingTop = 8;

    UpgradePanelProxy(engine::Node* itemGO, engine::ui::Button* btnTitle, economy::UpgradeType type,
                      UpgradeWindow* owner, ResearchIcons* icons);
    ~UpgradePanelProxy();
    UpgradePanelProxy(const UpgradePanelProxy&) = delete;
    UpgradePanelProxy& operator=(const UpgradePanelProxy&) = delete;

    void Show(economy::UpgradeType currentType);
    void SetData();
    void RefreshList();
    void ClearData();
    void OnTitleClick();
    // The list asks for a row's content (ID counts from 1) and gives rows back.
    void CellCallback(engine::Node& cell, int ID);
    void ReturnCallback(engine::Node& cell);

    economy::UpgradeType Type() const { return upgradeType; }
    bool IsShown() const;
    engine::Node* ItemGO() const { return itemGO; }
    engine::ui::Button* BtnTitle() const { return btnTitle; }
    engine::ui::RecyclingScrollList* List() const { return circularScroll; }
    const std::vector<economy::UpgradeInfo*>& Infos() const { return infoList; }
    const std::vector<UpgradeView*>& Views() const { return viewList; }
    // The row showing this research; nullptr when it is not on screen.
    UpgradeView* ViewOf(int researchIndex) const;

private:
    void BuildList();
    void HookTitle();
    void UnhookTitle();
    void KillShowTimer();

    engine::Node* itemGO = nullptr;
    engine::ui::Button* btnTitle = nullptr;
    economy::UpgradeType upgradeType;
    UpgradeWindow* owner_ = nullptr;
    ResearchIcons* icons_ = nullptr;
    engine::ui::RecyclingScrollList* circularScroll = nullptr;
    engine::ComponentRef<engine::ui::RecyclingScrollList> listRef_;
    std::vector<UpgradeView*> viewList;
    std::vector<economy::UpgradeInfo*> infoList;
    engine::TweenHandle showTimer_;
    int titleListener_ = 0;
};

}  // namespace ui
