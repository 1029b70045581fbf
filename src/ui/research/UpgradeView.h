#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace economy {
class UpgradeInfo;
}

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui {

class ResearchIcons;

// One research row of the research window, a component on a cell of the tab's list: name, icon,
// description, level, progress with the current profit, the price button (grey while the player
// cannot pay), the free level for a rewarded video (gold research the player cannot pay) and the
// covers for the maximum level and for research of another world.
class UpgradeView : public engine::Component {
public:
    static constexpr std::string_view blueColor = "#53C9FF";
    static constexpr std::string_view kCycloneIcon = "btn_icon_cyclone";
    static constexpr std::string_view kLevelKey = "LV {0}";
    static constexpr std::string_view kFreeKey = "level+{0}";
    static constexpr int kFreeLevels = 1;

    // Binds the row to a research and shows it; `icons` puts the research's picture on the row.
    void SetData(engine::Node& cell, economy::UpgradeInfo* info, ResearchIcons* icons);
    void Refresh();
    // Unbinds the row: its buttons stop answering until it is bound again.
    void ClearData();

    void OnUpgradeClick();
    void OnFreeClick();
    // The rewarded video was watched: the research that was tapped gains a free level.
    static void SuccessAD(int researchIndex);

    economy::UpgradeInfo* Info() const { return upgradeInfo; }
    bool CanUpgrade() const { return canUpgrade; }
    bool IsMax() const { return isMax; }

    // Controls, for the tab and for tests that look at the row as the player does.
    engine::Node* ImgOver() const { return imgOver; }
    engine::ui::Image* ImgIcon() const { return imgIcon; }
    engine::ui::Text* TxtLv() const { return txtLv; }
    engine::ui::Text* TxtName() const { return txtName; }
    engine::ui::Text* TxtDesc() const { return txtDesc; }
    engine::ui::Image* ImgFill() const { return imgFill; }
    engine::ui::Text* TxtFill() const { return txtFill; }
    engine::ui::Button* BtnUpgrade() const { return btnUpgrade; }
    engine::Node* TrBtnUnactive() const { return trBtnUnactive; }
    engine::ui::Text* TxtCost() const { return txtCost; }
    engine::ui::Button* BtnFree() const { return btnFree; }
    engine::ui::Text* TxtFreeCount() const { return txtFreeCount; }
    engine::Node* ImgLock() const { return imgLock; }

    void OnDestroy() override;

private:
    void BindControls(engine::Node& cell);
    void ShowResearch(ResearchIcons* icons);
    void Hook();
    void Unhook();

    engine::Node* imgOver = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtLv = nullptr;
    engine::ui::Text* txtName = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::ui::Text* txtFill = nullptr;
    engine::ui::Button* btnUpgrade = nullptr;
    engine::Node* trBtnUnactive = nullptr;
    engine::ui::Text* txtCost = nullptr;
    engine::ui::Button* btnFree = nullptr;
    engine::ui::Text* txtFreeCount = nullptr;
    engine::Node* imgLock = nullptr;
    bool bound_ = false;

    economy::UpgradeInfo* upgradeInfo = nullptr;
    bool canUpgrade = false;
    bool isMax = false;
    // The research the texts and icon show, so a refresh of the same row leaves them be.
    int curUpgradeID = 0;
    int upgradeListener_ = 0;
    int freeListener_ = 0;
};

}  // namespace ui
