#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"
#include "ui/UpgradeItemView.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class RecyclingScrollList;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace ui {

class MainWindow;

// The floor list at the bottom of the main window: one row per floor of the current world in a
// recycling list of ten cells, a slide button that lowers and raises it, the button back from
// the strengthen panel and the hint that something in the world is affordable. Built by the main
// window over its child "Root/UpgradePanel"; lives as long as the main window.
class UpgradePanel {
public:
    static constexpr int kCellCount = 10;
    static constexpr float kOffset = -0.5f;
    static constexpr float kSlideTime = 0.5f;
    static constexpr engine::Vec3 downRot{0, 0, 0};
    static constexpr engine::Vec3 upRot{0, 0, 180};

    // Finds the children below `go`; `owner` is told to hide the strengthen panel and to try the
    // drag hint.
    UpgradePanel(engine::Node& go, MainWindow* owner);
    ~UpgradePanel();
    UpgradePanel(const UpgradePanel&) = delete;
    UpgradePanel& operator=(const UpgradePanel&) = delete;

    void OnOpen(engine::Node* bottom);
    void OnClose();
    // The list asks for a cell's content (ID counts from 1) and gives cells back.
    void ScrollCallBack(engine::Node& cell, int ID);
    void TryRemoveItem(engine::Node& cell);
    void SetActive(bool isActive);
    void RefreshTip();
    void OnArrowClick();
    void Move();
    void OnFightCloseClick();
    void HidePanel(bool isHide);

    bool IsOpen() const { return isOpen_; }
    bool IsUp() const { return isUp; }
    // The floor list's background ("BG") shows, i.e. the floor list rather than the strengthen
    // panel is at the bottom.
    bool IsListShowing() const;
    engine::Node* Go() const { return go; }
    const std::vector<std::unique_ptr<UpgradeItemView>>& Rows() const { return upgradeList; }
    // The row bound to the floor at this position (1..10); nullptr when it is not on screen.
    UpgradeItemView* RowOf(int position) const;
    engine::ui::RecyclingScrollList* List() const { return circularScroll; }
    engine::ui::Button* ArrowButton() const { return btnArrow; }
    engine::ui::Button* FightCloseButton() const { return btnFightClose; }
    // Rows the list shows: one per floor of the current world, at most kCellCount.
    static int CellCount();
    engine::Node* CanUpgradeTip() const { return canUpgradeTip; }

private:
    void InitMsg();
    void ClearMsg();
    void KillSlide();
    void SetArrowRot(engine::Vec3 rot);

    void OnFreshPerIncome(const framework::MsgArgs& args);
    void OnFreshUpgradeInfo(const framework::MsgArgs& args);
    void OnChangeScene(const framework::MsgArgs& args);
    void OnResearchRefresh(const framework::MsgArgs& args);
    void OnGoldChange(const framework::MsgArgs& args);

    engine::Node* go = nullptr;
    MainWindow* owner_ = nullptr;
    engine::Node* bottom = nullptr;
    engine::Node* scrollView = nullptr;
    engine::ui::RecyclingScrollList* circularScroll = nullptr;
    engine::ComponentRef<engine::ui::RecyclingScrollList> listRef_;
    engine::ui::Button* btnArrow = nullptr;
    engine::Node* imgArrow = nullptr;
    engine::Node* imgBtnArrow = nullptr;
    engine::ui::Button* btnFightClose = nullptr;
    engine::Node* canUpgradeTip = nullptr;
    engine::Node* bg = nullptr;
    engine::Node* BG = nullptr;
    engine::ui::Image* imgPanel = nullptr;
    std::vector<std::unique_ptr<UpgradeItemView>> upgradeList;
    engine::Vec3 upPos;
    bool isUp = true;
    bool isOpen_ = false;
    engine::TweenHandle upTween;
    int arrowListener_ = 0;
    int fightCloseListener_ = 0;
};

}  // namespace ui
