/*
 * Handles one button that stands for a waiting tip. Show binds a tip and the current world,
 * OnClick picks the window that suits the tip, and Hide releases the tip once that window has
 * opened. The button does not own the tip; it just holds a pointer between Show and Hide.
 */
#include "ui/gifts/TipBtnView.h"

#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "ui/gifts/GoldItemWindow.h"
#include "ui/gifts/TipGiftInfo.h"
#include "ui/gifts/TipGiftWindow.h"
#include "ui/gifts/TipPanelProxy.h"

namespace ui {

TipBtnView::TipBtnView(engine::Node& node, TipPanelProxy& panel) : go(&node), tipPanel(&panel) {
    framework::Util::BindControls(*go, {
        {"BtnInformation", btnTip},
        {"BtnInformation/Image", imgIcon},
    });
    if (btnTip) btnTip->AddListener([this] { OnClick(); });
}

void TipBtnView::Show(TipInfo* tip) {
    tipInfo = tip;
    isShow = tip != nullptr;
    // Set before SetIcon, which picks the sprite by this id; 0 stands in when there is no world
    // manager.
    factoryID = economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().currentWorldID() : 0;
    if (tip) SetIcon(*tip);
    go->SetAsLastSibling();
    framework::SetVisible(go, isShow);
}

void TipBtnView::SetIcon(const TipInfo& tip) {
    if (!imgIcon) return;
    const std::string_view sprite = tip.GetIconStr(true, factoryID);
    // Skips setting a sprite that is already in place, as when the same kind of tip is shown
    // again.
    if (imgIcon->sprite != sprite) framework::Util::SetSprite(imgIcon, sprite, "UI");
    const auto* gift = dynamic_cast<const TipGiftInfo*>(&tip);
    if (tip.tipType != TipType::Gift || !gift) return;
    if (auto* rect = imgIcon->node().GetComponent<engine::ui::RectTransform>()) {
        // The two pictures differ in shape: the treasure gets 80 by 80, other gifts 64 by 41.
        rect->sizeDelta = gift->GiftType() == framework::TipGiftType::GoldProduct ? kTreasureIconSize : kCashIconSize;
    }
}

void TipBtnView::OnClick() {
    if (!isShow || !tipInfo) return;
    const bool opened = OpenTipWindow();
    // The click sounds even when no window opened and the button stays.
    framework::SoundMgr::Instance().PlaySound("click");
    if (opened) Hide();
}

// Every gift that is not the treasure opens the gift window, so a gift of another kind still
// has a window that frees its place.
bool TipBtnView::OpenTipWindow() {
    if (tipInfo->tipType != TipType::Gift) return false;
    auto* gift = dynamic_cast<TipGiftInfo*>(tipInfo);
    if (gift && gift->GiftType() == framework::TipGiftType::GoldProduct) {
        return GoldItemWindow::OpenWindow(gift, factoryID);
    }
    return TipGiftWindow::OpenWindow(gift);
}

void TipBtnView::Hide() {
    // Cleared before RefreshHeight, so IsShow already answers false when the panel works out its
    // height, although the node is still active at that moment.
    tipInfo = nullptr;
    isShow = false;
    tipPanel->RefreshHeight();
    framework::SetVisible(go, false);
}

}  // namespace ui
