#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace ui {

class TipInfo;
class TipPanelProxy;

// One button of the gift column: shows a tip's icon and opens its window when tapped.
class TipBtnView {
public:
    static constexpr engine::Vec2 kTreasureIconSize{80, 80};
    static constexpr engine::Vec2 kCashIconSize{64, 41};

    TipBtnView(engine::Node& go, TipPanelProxy& tipPanel);
    TipBtnView(const TipBtnView&) = delete;
    TipBtnView& operator=(const TipBtnView&) = delete;

    // Shows the tip at the bottom of the column, for the world the player is in now.
    void Show(TipInfo* tip);
    // Opens the tip's window; the button goes away only once the window took the tip, so a
    // tap that opens nothing never loses the gift's place.
    void OnClick();

    bool IsShow() const { return isShow; }
    TipInfo* Tip() const { return tipInfo; }
    int FactoryID() const { return factoryID; }
    engine::Node& Go() const { return *go; }
    engine::ui::Button* BtnTip() const { return btnTip; }
    const engine::ui::Image* ImgIcon() const { return imgIcon; }

private:
    bool OpenTipWindow();
    void SetIcon(const TipInfo& tip);
    void Hide();

    engine::Node* go;
    TipPanelProxy* tipPanel;
    TipInfo* tipInfo = nullptr;
    bool isShow = false;
    engine::ui::Button* btnTip = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    int factoryID = 0;
};

}  // namespace ui
