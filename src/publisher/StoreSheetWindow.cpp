/*
 * Runs the purchase dialog as one window that holds one question at a time. Ask stores the product
 * and the callback and opens the window, OnPreOpen fills the controls from the stored product, a
 * button records the answer and closes, and OnClose delivers it through Report. A set answered_
 * marks the question as open, so each way out has to clear it.
 */
#include "publisher/StoreSheetWindow.h"

#include <utility>

#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/managers/LangProxy.h"
#include "framework/tools/Util.h"

namespace publisher {

void StoreSheetWindow::RegisterType() {
    // The layout's texts carry LangProxy; a registry that does not know it would drop them.
    if (!engine::ComponentRegistry::Instance().Find("LangProxy")) framework::LangProxy::RegisterType();
    framework::RegisterWindow<StoreSheetWindow>();
}

bool StoreSheetWindow::Ask(const engine::ProductRecord& product, Answered answered) {
    StoreSheetWindow* window = Instance();
    // A callback still held counts as busy even if the window is not open.
    if (!window || window->HasOpen() || window->answered_) return false;
    // Stored before OpenWindow because ShowProduct reads it on the way up. bought_ starts false,
    // so a close without a button counts as a refusal.
    window->product_ = product;
    window->answered_ = std::move(answered);
    window->bought_ = false;
    framework::WindowMgr::Instance().OpenWindow<StoreSheetWindow>();
    if (window->HasOpen()) return true;
    // Not opened after all: the caller keeps its callback and hears nothing from here.
    window->answered_ = nullptr;
    return false;
}

bool StoreSheetWindow::IsAsking() {
    const auto* window =
        dynamic_cast<const StoreSheetWindow*>(framework::WindowMgr::Instance().FindWindow(kName));
    return window && window->answered_ && !window->node().IsDestroying();
}

void StoreSheetWindow::InitCtrl() {
    btnBuy_ = FindCtrl<engine::ui::Button>("Root/Sheet/btnBuy");
    btnCancel_ = FindCtrl<engine::ui::Button>("Root/Sheet/btnCancel");
    txtStore_ = FindCtrl<engine::ui::Text>("Root/Sheet/txtStore");
    txtTitle_ = FindCtrl<engine::ui::Text>("Root/Sheet/txtTitle");
    txtPrice_ = FindCtrl<engine::ui::Text>("Root/Sheet/txtPrice");
    imgIcon_ = FindCtrl<engine::ui::Image>("Root/Sheet/imgIcon");
}

void StoreSheetWindow::InitBtn() {
    if (btnBuy_) btnBuy_->AddListener([this] { Answer(true); });
    if (btnCancel_) btnCancel_->AddListener([this] { Answer(false); });
}

void StoreSheetWindow::OnPreOpen() { ShowProduct(); }

void StoreSheetWindow::OnClose() {
    // The base closes first and the answer goes out last, since the callback may call Ask again.
    BaseWindowWrapper::OnClose();
    Report();
}

// With the callback gone, a later Report has nothing to call.
void StoreSheetWindow::DestroyUI() { answered_ = nullptr; }

// The store names its products itself; these are the titles of the game's listing.
void StoreSheetWindow::ShowProduct() {
    framework::Util::SetText(txtStore_, kStoreKey);
    if (product_.rewardType == "NoAdsPlus") {
        framework::Util::SetText(txtTitle_, kRemoveAdsKey);
    } else if (product_.rewardType == "NoAdsLimit7") {
        framework::Util::SetText(txtTitle_, kWeekKey);
    } else {
        // Any other reward type is titled as diamonds, with rewardNum passed for the {0} in the
        // key.
        framework::Util::SetText(txtTitle_, kDiamondsKey, {product_.rewardNum});
    }
    if (txtPrice_) txtPrice_->text = product_.desc;
    if (imgIcon_ && !product_.iconStr.empty()) framework::Util::SetSprite(imgIcon_, product_.iconStr, "UI");
}

void StoreSheetWindow::Answer(bool bought) {
    // A tap that arrives when the sheet is not open cannot change the recorded answer.
    if (!HasOpen()) return;
    bought_ = bought;
    CloseWindow();
}

void StoreSheetWindow::Report() {
    // Taken out first: the answer may open the sheet again.
    Answered answered = std::move(answered_);
    // A moved-from std::function is in an unspecified state; the explicit null is what Ask and
    // IsAsking rely on to see the sheet as free.
    answered_ = nullptr;
    if (answered && !node().IsDestroying()) answered(bought_);
}

}  // namespace publisher
