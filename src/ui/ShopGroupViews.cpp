/*
 * Fills the shop's groups: ad removal offers, diamond packs and time warps. A group's Refresh
 * walks the current products, binds each to a view and updates the texts; the pack and warp groups
 * copy a hidden template entry when they have too few views, and reuse the views they have. They
 * then set bodyHeight, from which Height and SetAnchoredY work, so a group has to be refreshed
 * before it is placed. Taps on packs and ad offers go to the purchase manager, while time warps
 * are unlocked directly.
 */
#include "ui/ShopGroupViews.h"

#include <string>

#include "economy/NotAdsWindow.h"
#include "economy/ShopItemInfo.h"
#include "economy/ShopMgr.h"
#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IAPWaitWindow.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"
#include "ui/UiText.h"

namespace ui {

using framework::Send;
using framework::SendType;
using monetisation::IAPRewardType;

// --- entries and groups --------------------------------------------------------------------

GroupItemView::GroupItemView(engine::Node* node) : root(node) {
    if (!root) return;
    framework::Util::BindControls(*root, {
        {"txtTitle", txtTitle},
        {"imgIcon", imgIcon},
        {"txtMul", txtMul},
        {"btnBuy", button},
        {"btnBuy/txtCost", txtCost},
    });
    // The listener keeps this pointer, so a view must not move in memory after construction. The
    // groups hold their views through unique_ptr, which lets viewList grow without moving them.
    if (button) button->AddListener([this] { OnClick(); });
}

ShopGroupView::ShopGroupView(engine::Node* node) : root(node) {
    if (!root) return;
    rectTr = root->GetComponent<engine::ui::RectTransform>();
    framework::Util::BindControls(*root, {{"title/Text", txtTitle}});
    itemPrefab = root->Find("plane/item");
    // The template serves only as the source for NewEntry and is hidden, so it never shows as a
    // product.
    framework::SetVisible(itemPrefab, false);
}

bool ShopGroupView::Visible() const { return root && root->ActiveSelf(); }

float ShopGroupView::Height() const { return kHeader + bodyHeight + kBottom; }

float ShopGroupView::AnchoredY() const { return rectTr ? rectTr->AnchoredPosition().y : 0; }

// Moves the group vertically, keeps its x and sets its height as well. The height comes from
// bodyHeight, so call this again after a Refresh that changes the number of rows.
void ShopGroupView::SetAnchoredY(float y) {
    if (!rectTr) return;
    rectTr->SetAnchoredPosition({rectTr->AnchoredPosition().x, y});
    rectTr->sizeDelta.y = Height();
}

// Copies the template and places the copy in a grid that fills row by row from the template's own
// position. With 3 columns and a cell of 220 by 270, index 4 falls in column 1 of row 1: 220 to
// the right and 270 down. Returns null when the group has no template.
engine::Node* ShopGroupView::NewEntry(size_t index) {
    if (!itemPrefab) return nullptr;
    engine::Node* entry = engine::Instantiate(*itemPrefab, itemPrefab->Parent());
    auto* rect = entry->GetComponent<engine::ui::RectTransform>();
    const auto* from = itemPrefab->GetComponent<engine::ui::RectTransform>();
    if (rect && from) {
        const engine::Vec2 start = from->AnchoredPosition();
        const auto column = static_cast<float>(index % static_cast<size_t>(columns));
        const auto row = static_cast<float>(index / static_cast<size_t>(columns));
        rect->SetAnchoredPosition({start.x + column * cell.x, start.y - row * cell.y});
    }
    // The template is hidden, so its copy has to be switched on.
    entry->SetActive(true);
    return entry;
}

void ShopGroupView::SetRows(size_t count) {
    // Rounds up to whole rows: 4 entries in 3 columns give (4 + 2) / 3 = 2 rows, and 0 entries
    // give 0. The column count must not be zero.
    const size_t rows = (count + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    bodyHeight = static_cast<float>(rows) * cell.y;
}

// --- ad removal ----------------------------------------------------------------------------

NoAdsView::NoAdsView(engine::Node* node) : root(node) {
    if (!root) return;
    framework::Util::BindControls(*root, {
        {"BG/txtDesc", txtDesc},
        {"BG/btnBuy/txtCount", txtCost},
        {"BG/btnBuy", btnBuy},
    });
    if (btnBuy) btnBuy->AddListener([this] { OnBuy(); });
}

// Buying the seven days again while they run would restart them and throw away the days paid for.
void NoAdsView::Refresh(bool limitRunning) {
    if (txtCost) SetPlainText(txtCost, iapData ? iapData->desc : std::string());
    const bool isLimit = iapData && monetisation::HasReward(*iapData, IAPRewardType::NoAdsLimit7);
    if (btnBuy) framework::SetVisible(&btnBuy->node(), !(isLimit && limitRunning));
}

void NoAdsView::OnBuy() {
    if (!iapData) return;
    // The wait window is given its callback before the purchase starts, so it is ready even if the
    // result comes at once.
    monetisation::IAPWaitWindow::ShowWindow([](bool) { framework::SoundMgr::Instance().PlaySound("UP"); });
    framework::SoundMgr::Instance().PlaySound("click");
    monetisation::IAPManager::Instance().Purchase(iapData->id);
}

NotAdsPanel::NotAdsPanel(engine::Node* node) : ShopGroupView(node) {
    // Without a root both offer views stay null, which is why Refresh and RefreshTime can return
    // early or test them.
    if (!Root()) return;
    noAdsPlusView = std::make_unique<NoAdsView>(Root()->Find("plane/noadsplus"));
    limitNotAdsView = std::make_unique<NoAdsView>(Root()->Find("plane/noads"));
    framework::Util::BindControls(*Root(), {{"plane/noads/BG/txtTime", txtLimitTime}});
    // The height is fixed at two offers and does not shrink when one of them hides its button.
    bodyHeight = 2 * kOfferHeight;
}

void NotAdsPanel::Refresh() {
    if (!Root()) return;
    const bool running = monetisation::NotAdsMgr::Instance().limitNotAds();
    for (const monetisation::IAPData& data : monetisation::IAPManager::Instance().GetIAPList()) {
        if (monetisation::HasReward(data, IAPRewardType::NoAdsPlus) && noAdsPlusView) {
            // The view keeps a pointer to the manager's entry and not a copy, so the entry must
            // stay in place until the next Bind. A product with both rewards is taken by the first
            // branch only.
            noAdsPlusView->Bind(&data);
            noAdsPlusView->Refresh(running);
        } else if (monetisation::HasReward(data, IAPRewardType::NoAdsLimit7) && limitNotAdsView) {
            limitNotAdsView->Bind(&data);
            limitNotAdsView->Refresh(running);
        }
    }
    framework::SetVisible(Root(), !monetisation::MyAdManager::IsRemoveAD());
    RefreshTime();
}

// Swaps the offer's description for the time left while the limited ad removal runs, and back once
// it ends. It needs no new binding, so it can be called alone to keep the countdown moving.
void NotAdsPanel::RefreshTime() {
    const bool running = monetisation::NotAdsMgr::Instance().limitNotAds();
    if (!txtLimitTime) return;
    framework::SetVisible(&txtLimitTime->node(), running);
    if (limitNotAdsView && limitNotAdsView->txtDesc) framework::SetVisible(&limitNotAdsView->txtDesc->node(), !running);
    if (running) {
        // "current valid time:" is followed by a line break and the time left as the offer window writes it.
        const int64_t left = monetisation::NotAdsMgr::Instance().GetLimitTime();
        framework::Util::SetText(txtLimitTime, kValidTime, {"\n" + economy::NotAdsWindow::FormatTimeLeft(left)});
    }
}

// --- diamond packs -------------------------------------------------------------------------

IAPView::IAPView(engine::Node* node, const monetisation::IAPData* data) : GroupItemView(node), iapData(data) {
    if (imgIcon && iapData) framework::Util::SetSprite(imgIcon, iapData->iconStr, "UI");
}

void IAPView::Refresh() {
    if (!iapData) return;
    if (txtTitle) SetPlainText(txtTitle, framework::ToolMgr::ACNum_Old(iapData->rewardNum, false, 3));
    if (txtCost) SetPlainText(txtCost, iapData->desc);
}

void IAPView::OnClick() {
    if (!iapData) return;
    // The callback holds this view, so the view must still exist when the purchase ends; the panel
    // keeps its views in viewList and does not remove them in Refresh.
    monetisation::IAPWaitWindow::ShowWindow([this](bool isSuccess) { Callback(isSuccess); });
    monetisation::IAPManager::Instance().Purchase(iapData->id);
    framework::SoundMgr::Instance().PlaySound("click");
}

// Only announces a successful purchase with a tip, a sound and flying coins; it adds no diamonds
// itself. A failed one ends silently here.
void IAPView::Callback(bool isSuccess) {
    if (!isSuccess || !iapData) return;
    framework::ZarvoMsgTipWindow::ShowTip(kDiamondTip, framework::ToolMgr::ACNum_Old(iapData->rewardNum, false, 3));
    framework::SoundMgr::Instance().PlaySound("UP");
    // The coins start at this entry; without a node they start from the zero point.
    const engine::Vec3 from = Root() ? framework::UiFlyPoint(*Root()) : engine::Vec3{};
    Send::SendMsg(SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Diamond), from, kFlyCoins);
}

IAPPanel::IAPPanel(engine::Node* node) : ShopGroupView(node) {
    columns = 3;
    cell = {220, 270};
}

void IAPPanel::Refresh() {
    size_t index = 0;
    for (const monetisation::IAPData& data : monetisation::IAPManager::Instance().GetIAPList()) {
        // Index counts diamond packs only, so skipped products leave no gap in the grid.
        if (!monetisation::HasReward(data, IAPRewardType::Diamond)) continue;
        if (index >= viewList.size()) {
            engine::Node* entry = NewEntry(index);
            // Stopping here keeps viewList[index] below in range when no entry could be made.
            if (!entry) break;
            viewList.push_back(std::make_unique<IAPView>(entry, &data));
        }
        viewList[index]->iapData = &data;
        viewList[index]->Refresh();
        ++index;
    }
    SetRows(viewList.size());
}

// --- time warps ----------------------------------------------------------------------------

void TimeWarpView::Refresh() {
    if (!info) return;
    const framework::RefShop& ref = info->Ref();
    if (txtMul) framework::Util::SetText(txtMul, ref.Desc);
    if (txtTitle) SetPlainText(txtTitle, framework::ToolMgr::ACNum(info->TimeWarpGold(), false, 3));
    if (txtCost) SetPlainText(txtCost, std::to_string(ref.Param));
    // An empty icon name keeps the picture the entry already has.
    if (imgIcon && !ref.Icon.empty()) framework::Util::SetSprite(imgIcon, ref.Icon, "UI");
}

void TimeWarpView::OnClick() {
    if (!info) return;
    // A refused tap changes nothing, and the player is told why only when diamonds are the price.
    if (!info->CanUnLock()) {
        if (info->Ref().UnLockType == framework::UnLockType::Diamond) framework::ZarvoMsgTipWindow::ShowTip(kNoDiamonds);
        return;
    }
    info->UnLock();
    framework::SoundMgr::Instance().PlaySound("UP");
    const engine::Vec3 from = Root() ? framework::UiFlyPoint(*Root()) : engine::Vec3{};
    Send::SendMsg(SendType::ShowFlyCoin, static_cast<int>(framework::CurrencyType::Cash), from, kFlyCoins);
}

// A cell width of 0 gives no sideways step: entries are told apart by their row, 150 each.
TimeWarpGroup::TimeWarpGroup(engine::Node* node) : ShopGroupView(node) { cell = {0, 150}; }

void TimeWarpGroup::Refresh() {
    // Without a shop manager the list is empty, so existing entries are hidden below and the body
    // height becomes 0.
    const std::vector<economy::ShopItemInfo*> items =
        economy::ShopMgr::Exists() ? economy::ShopMgr::Instance().ItemsOf(framework::ItemType::TimeWarp)
                                   : std::vector<economy::ShopItemInfo*>{};
    for (size_t index = 0; index < items.size(); ++index) {
        if (index >= viewList.size()) {
            engine::Node* entry = NewEntry(index);
            if (!entry) break;
            viewList.push_back(std::make_unique<TimeWarpView>(entry));
        }
        viewList[index]->Bind(items[index]);
        viewList[index]->Refresh();
    }
    // Views beyond the current items are hidden and not destroyed, since their buttons still hold
    // pointers to them. The rows are then counted from the items, so hidden views take no space.
    for (size_t index = items.size(); index < viewList.size(); ++index) framework::SetVisible(viewList[index]->Root(), false);
    SetRows(items.size());
}

}  // namespace ui
