/*
 * Turns offered tips into buttons of the column. Tips arrive by the ShowTip message while the
 * proxy is listening, or are collected by SetData when the window opens; both paths go through
 * ShowTipInfo, which takes a hidden view or copies the template, then adjusts the height. Views
 * are reused and stay in viewList until the proxy is destroyed.
 */
#include "ui/gifts/TipPanelProxy.h"

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "ui/gifts/TipMgr.h"

namespace ui {

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;

}  // namespace

TipPanelProxy::TipPanelProxy(engine::Node& itemGO)
    : ItemGO(&itemGO),
      rectTr(itemGO.GetComponent<engine::ui::RectTransform>()),
      gridLayout(itemGO.GetComponent<engine::ui::GridLayoutGroup>()),
      template_(framework::Util::GetChild(&itemGO, kTemplateName)) {
    if (!rectTr || !gridLayout) {
        engine::Log::Error("TipPanelProxy needs a rect and a grid layout on " + itemGO.FullPath());
    }
    // The template only serves as the source of copies and must not show as a button itself.
    framework::SetVisible(template_, false);
}

TipPanelProxy::~TipPanelProxy() {
    // At shutdown the message bus may be gone before the column, and then there is nothing to
    // unregister from.
    if (listening && Send::Exists()) ClearData();
}

void TipPanelProxy::SetData() {
    // The flag keeps repeated calls to SetData from registering the handler twice, which would
    // show one tip on two buttons.
    if (!listening) {
        Send::RegisterMsg(SendType::ShowTip, Handler(this, &TipPanelProxy::ShowTip));
        listening = true;
    }
    if (TipMgr::Exists()) {
        for (TipInfo* tip : TipMgr::Instance().tipGift.TakeAllUnshown()) ShowTipInfo(tip);
    }
    RefreshHeight();
}

void TipPanelProxy::ClearData() {
    if (!listening) return;
    Send::UnregisterMsg(SendType::ShowTip, Handler(this, &TipPanelProxy::ShowTip));
    listening = false;
}

void TipPanelProxy::ShowTip(const framework::MsgArgs& objs) {
    TipInfo* tip = objs.Object<TipInfo>(0);
    if (!tip) {
        engine::Log::Error("ShowTip without a tip");
        return;
    }
    // Taken off the waiting tips before it is shown, so the next SetData does not show it a second
    // time.
    if (TipMgr::Exists()) TipMgr::Instance().tipGift.TakeUnshown(tip);
    ShowTipInfo(tip);
}

void TipPanelProxy::ShowTipInfo(TipInfo* tip) {
    TipBtnView* view = GetFreeView();
    // With no hidden view and no copy to be had, the tip gets no button.
    if (!view) return;
    view->Show(tip);
    RefreshHeight();
}

TipBtnView* TipPanelProxy::GetFreeView() {
    for (const std::unique_ptr<TipBtnView>& view : viewList) {
        if (!view->IsShow()) return view.get();
    }
    if (!template_) return nullptr;
    engine::Node* copy = engine::Instantiate(*template_, template_->Parent());
    if (!copy) return nullptr;
    // Views are held by unique_ptr, so the returned pointer stays valid when the list grows.
    viewList.push_back(std::make_unique<TipBtnView>(*copy, *this));
    return viewList.back().get();
}

int TipPanelProxy::ShownCount() const {
    int count = 0;
    for (const std::unique_ptr<TipBtnView>& view : viewList) count += view->IsShow() ? 1 : 0;
    return count;
}

void TipPanelProxy::RefreshHeight() {
    const int count = ShownCount();
    // activeCount starts at -1, so the first call sets the height even when no button is shown.
    if (count == activeCount) return;
    activeCount = count;
    if (!rectTr || !gridLayout) return;
    // Each shown button counts one cell and one spacing: with cells 100 high and a spacing of 10,
    // three buttons make 330.
    rectTr->sizeDelta.y = (gridLayout->cellSize.y + gridLayout->spacing.y) * static_cast<float>(count);
}

}  // namespace ui
