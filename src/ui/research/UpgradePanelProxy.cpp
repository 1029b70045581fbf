/*
 * Runs one research tab: it builds a recycling list around the authored row and fills it with the
 * research of its type. SetData fetches the infos and, after a short delay, shows the list, which
 * then asks CellCallback for each row and hands rows back through ReturnCallback. Between the two
 * calls a row's view stands in viewList, which RefreshList and ViewOf walk. A title click goes to
 * the owner window, which tells its tabs which type to show.
 */
#include "ui/research/UpgradePanelProxy.h"

#include <algorithm>

#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/RefUpgrade.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "ui/research/UpgradeView.h"
#include "ui/research/UpgradeWindow.h"

namespace ui {

UpgradePanelProxy::UpgradePanelProxy(engine::Node* go, engine::ui::Button* title, economy::UpgradeType type,
                                     UpgradeWindow* owner, ResearchIcons* icons)
    : itemGO(go), btnTitle(title), upgradeType(type), owner_(owner), icons_(icons) {
    BuildList();
}

UpgradePanelProxy::~UpgradePanelProxy() {
    // A tab torn down with the game's singletons must not bring the tween manager back.
    if (showTimer_ && engine::TweenManager::Exists()) showTimer_.Kill();
    // The list may outlive the tab for the rest of the frame; it must not call back here.
    if (engine::ui::RecyclingScrollList* list = listRef_.Get()) {
        list->SetCellCallback({});
        list->SetReturnCallback({});
    }
}

void UpgradePanelProxy::BuildList() {
    if (!itemGO) return;
    engine::Node* viewport = framework::Util::GetChild(itemGO, kViewportPath);
    engine::Node* row = framework::Util::GetChild(itemGO, kRowPath);
    // Without both nodes circularScroll stays null; the methods that use the list check for that,
    // so the tab still switches and its title still answers.
    if (!viewport || !row) return;
    engine::Node* content = viewport->Find(engine::ui::RecyclingScrollList::kContentName);
    if (!content) {
        content = viewport->CreateChild(std::string(engine::ui::RecyclingScrollList::kContentName));
        auto* rect = content->AddComponent<engine::ui::RectTransform>();
        // Hangs from the viewport's top across its width, as the list moves it.
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {0, 0};
        row->SetParent(content, false);
    }
    circularScroll = viewport->GetOrAddComponent<engine::ui::RecyclingScrollList>();
    // The destructor asks this reference rather than circularScroll, as the raw pointer cannot
    // tell whether the list still exists.
    listRef_ = engine::ComponentRef<engine::ui::RecyclingScrollList>(circularScroll);
    if (const auto* rowRect = row->GetComponent<engine::ui::RectTransform>()) circularScroll->cellHeight = rowRect->sizeDelta.y;
    circularScroll->spacing = kSpacing;
    circularScroll->paddingTop = kPaddingTop;
    circularScroll->SetCellCallback([this](engine::Node& cell, int index) { CellCallback(cell, index); });
    circularScroll->SetReturnCallback([this](engine::Node& cell, int /*index*/) { ReturnCallback(cell); });
}

// Changes only visibility and the title's sprite. The rows stay bound while the tab is hidden, so
// switching back needs no new SetData.
void UpgradePanelProxy::Show(economy::UpgradeType currentType) {
    const bool shown = currentType == upgradeType;
    framework::SetVisible(itemGO, shown);
    if (btnTitle) {
        auto* look = btnTitle->node().GetComponent<engine::ui::Image>();
        if (look) framework::Util::SetSprite(look, shown ? kTabOn : kTabOff, kTabAtlas);
    }
}

bool UpgradePanelProxy::IsShown() const { return itemGO && itemGO->ActiveSelf(); }

void UpgradePanelProxy::SetData() {
    // Makes SetData repeatable: a pending timer is dropped before a new one starts, and rows bound
    // to the old infos let go of them.
    ClearData();
    infoList = economy::UpgradeMgr::Instance().GetTypeList(upgradeType);
    HookTitle();
    if (circularScroll) circularScroll->ScrollToTop();
    showTimer_ = engine::tween::DelayedCall(kShowDelay, [this] {
        showTimer_ = {};
        // The size is read when the timer fires. The list then asks for rows by ids that count
        // from 1.
        if (circularScroll) circularScroll->ShowList(static_cast<int>(infoList.size()));
    }, true);
}

void UpgradePanelProxy::CellCallback(engine::Node& cell, int ID) {
    // Ids run from 1 to the size: with 8 infos, id 1 reads element 0, id 8 reads element 7, and 0
    // and 9 are ignored. Testing ID < 1 first keeps a negative id out of the unsigned cast.
    if (ID < 1 || static_cast<size_t>(ID) > infoList.size()) return;
    UpgradeView* view = cell.GetOrAddComponent<UpgradeView>();
    // A cell may be bound again without having been returned; listing its view twice would refresh
    // it twice.
    if (std::find(viewList.begin(), viewList.end(), view) == viewList.end()) viewList.push_back(view);
    view->SetData(cell, infoList[static_cast<size_t>(ID - 1)], icons_);
}

void UpgradePanelProxy::ReturnCallback(engine::Node& cell) {
    UpgradeView* view = cell.GetComponent<UpgradeView>();
    if (!view) return;
    // Takes the listeners off the row's buttons, so a returned cell no longer answers for its old
    // research.
    view->ClearData();
    viewList.erase(std::remove(viewList.begin(), viewList.end(), view), viewList.end());
}

void UpgradePanelProxy::RefreshList() {
    for (UpgradeView* view : viewList) view->Refresh();
}

void UpgradePanelProxy::ClearData() {
    KillShowTimer();
    UnhookTitle();
    // Views are unbound and forgotten before the list drops its cells. Should ClearList return
    // cells through ReturnCallback, that erase must not hit viewList while this loop walks it.
    for (UpgradeView* view : viewList) view->ClearData();
    viewList.clear();
    if (circularScroll) circularScroll->ClearList();
}

void UpgradePanelProxy::OnTitleClick() {
    if (owner_) owner_->ChangeUpgradeType(upgradeType);
    framework::SoundMgr::Instance().PlaySound("click");
}

UpgradeView* UpgradePanelProxy::ViewOf(int researchIndex) const {
    for (UpgradeView* view : viewList) {
        if (view->Info() && view->Info()->Row().Index == researchIndex) return view;
    }
    return nullptr;
}

void UpgradePanelProxy::HookTitle() {
    if (btnTitle && titleListener_ == 0) titleListener_ = btnTitle->AddListener([this] { OnTitleClick(); });
}

void UpgradePanelProxy::UnhookTitle() {
    if (btnTitle && titleListener_ != 0) btnTitle->RemoveListener(titleListener_);
    // 0 means not hooked, which lets HookTitle add a listener again.
    titleListener_ = 0;
}

void UpgradePanelProxy::KillShowTimer() {
    if (showTimer_) showTimer_.Kill();
    showTimer_ = {};
}

}  // namespace ui
