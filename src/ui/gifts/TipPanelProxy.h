#pragma once

#include <memory>
#include <vector>

#include "framework/bus/MsgArgs.h"
#include "ui/gifts/TipBtnView.h"

namespace engine {
class Node;
namespace ui {
class GridLayoutGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace ui {

class TipInfo;

// The column of gift buttons on the left of the main window ("Root/LeftPanel/Tip"): one copy of
// its hidden template "tip" per gift on offer, the column as tall as its shown buttons.
//
// While the main window is open the column hears ShowTip. When it opens it also shows every
// gift offered while it was closed; when it closes the buttons stay as they are for the next
// opening, so a gift on offer always has its button.
class TipPanelProxy {
public:
    static constexpr std::string_view kTemplateName = "tip";

    explicit TipPanelProxy(engine::Node& itemGO);
    ~TipPanelProxy();
    TipPanelProxy(const TipPanelProxy&) = delete;
    TipPanelProxy& operator=(const TipPanelProxy&) = delete;

    // The main window opens / closes.
    void SetData();
    void ClearData();

    void ShowTip(const framework::MsgArgs& objs);
    // Shows the tip on a free button (a new copy of the template when none is free).
    void ShowTipInfo(TipInfo* tip);
    // The column's height follows the number of shown buttons; written only when it changes.
    void RefreshHeight();

    const std::vector<std::unique_ptr<TipBtnView>>& Views() const { return viewList; }
    int ActiveCount() const { return activeCount; }
    int ShownCount() const;
    engine::Node& Root() const { return *ItemGO; }

private:
    TipBtnView* GetFreeView();

    engine::Node* ItemGO;
    engine::ui::RectTransform* rectTr = nullptr;
    engine::ui::GridLayoutGroup* gridLayout = nullptr;
    engine::Node* template_ = nullptr;
    std::vector<std::unique_ptr<TipBtnView>> viewList;
    int activeCount = -1;
    bool listening = false;
};

}  // namespace ui
