/*
 * Runs the panel that lists the current world's floors and slides between a raised and a lowered
 * place. OnOpen notes the raised position, hooks the buttons, registers the bus handlers and fills
 * the list; OnClose takes all of that back. In between, the list calls ScrollCallBack to bind a
 * cell to a floor and TryRemoveItem to release it, so upgradeList holds the rows that bus messages
 * are passed on to. Move, HidePanel and OnClose all work from the position OnOpen stored, so
 * OnOpen has to come first.
 */
#include "ui/UpgradePanel.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraMgr.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingScrollList.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "ui/MainWindow.h"

namespace ui {

using framework::SetVisible;

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;

// Without a world manager the answer is false, which leaves the arrow button usable.
bool IsMovieMode() {
    return economy::WorldMgr::Exists() && economy::WorldMgr::Instance().curSceneType == economy::SceneType::Movie;
}

}  // namespace

UpgradePanel::UpgradePanel(engine::Node& panel, MainWindow* owner) : go(&panel), owner_(owner) {
    imgPanel = panel.GetComponent<engine::ui::Image>();
    // "bg" and "BG" are two different children that differ only in case. The node "btnArrow" is
    // the parent of both the button and the arrow image, so imgBtnArrow stands for the whole
    // group.
    framework::Util::BindControls(panel, {
        {"BG/Scroll View", scrollView},
        {"btnArrow/btnArrow", btnArrow},
        {"btnArrow/imgArrow", imgArrow},
        {"btnArrow", imgBtnArrow},
        {"btnClose", btnFightClose},
        {"btnClose/Tip", canUpgradeTip},
        {"bg", bg},
        {"BG", BG},
    });
    if (scrollView) circularScroll = scrollView->GetOrAddComponent<engine::ui::RecyclingScrollList>();
    listRef_ = engine::ComponentRef<engine::ui::RecyclingScrollList>(circularScroll);
    if (circularScroll) {
        // Both callbacks capture this, which is why the destructor has to take them off again.
        circularScroll->SetCellCallback([this](engine::Node& cell, int index) { ScrollCallBack(cell, index); });
        circularScroll->SetReturnCallback([this](engine::Node& cell, int /*index*/) { TryRemoveItem(cell); });
    }
}

UpgradePanel::~UpgradePanel() {
    // OnClose has already unregistered the handlers when isOpen_ is false. The bus itself may be
    // gone by now, hence the check before touching it.
    if (isOpen_ && framework::Send::Exists()) ClearMsg();
    KillSlide();
    // The list may outlive the panel for the rest of the frame; it must not call back here.
    if (engine::ui::RecyclingScrollList* list = listRef_.Get()) {
        list->SetCellCallback({});
        list->SetReturnCallback({});
    }
}

// --- open and close -----------------------------------------------------------------------

void UpgradePanel::OnOpen(engine::Node* bottomAnchor) {
    bottom = bottomAnchor;
    // Taken from wherever the panel stands now; it is the place that raising, hiding and closing
    // return to.
    upPos = go->Position();
    isUp = true;
    SetArrowRot(downRot);
    // A listener id of 0 means not hooked, so a second OnOpen without an OnClose between adds no
    // second listener and one tap does not toggle twice.
    if (btnArrow && arrowListener_ == 0) arrowListener_ = btnArrow->AddListener([this] { OnArrowClick(); });
    if (btnFightClose && fightCloseListener_ == 0)
        fightCloseListener_ = btnFightClose->AddListener([this] { OnFightCloseClick(); });
    if (circularScroll) circularScroll->ScrollToTop();
    if (btnArrow) btnArrow->interactable = !IsMovieMode();
    SetActive(true);
    // Registered on the first open only, for the same reason; a repeated OnOpen still refills the
    // list below.
    if (!isOpen_) InitMsg();
    isOpen_ = true;
    if (circularScroll) {
        circularScroll->ShowList(CellCount());
        circularScroll->RefreshList();
    }
}

// Ten rows, or fewer for a world with fewer floors, so no row is ever asked for a floor that
// does not exist.
int UpgradePanel::CellCount() {
    // No world counts as zero floors. For example, 4 floors give 4 rows, 25 floors give 10, and no
    // world gives 0.
    const economy::WorldInfo* world = economy::CurrentWorld();
    const size_t floors = world ? world->floorDic.size() : 0;
    return static_cast<int>(std::min<size_t>(floors, kCellCount));
}

void UpgradePanel::OnClose() {
    // The slide has to stop before the position is reset, or a running tween would go on moving
    // the panel away from upPos.
    KillSlide();
    go->SetPosition(upPos);
    SetArrowRot(downRot);
    for (const std::unique_ptr<UpgradeItemView>& row : upgradeList) row->ClearData();
    upgradeList.clear();
    // The rows are gone, so the list's return calls find nothing to drop.
    if (circularScroll) circularScroll->ClearList();
    if (btnArrow && arrowListener_ != 0) btnArrow->RemoveListener(arrowListener_);
    if (btnFightClose && fightCloseListener_ != 0) btnFightClose->RemoveListener(fightCloseListener_);
    // Back to 0, so that the next OnOpen hooks the buttons again.
    arrowListener_ = 0;
    fightCloseListener_ = 0;
    if (isOpen_) ClearMsg();
    isOpen_ = false;
}

// Keep this list in step with ClearMsg: a handler registered here but not removed there would
// leave the bus pointing at a destroyed panel.
void UpgradePanel::InitMsg() {
    Send::RegisterMsg(SendType::FreshPerIncome, Handler(this, &UpgradePanel::OnFreshPerIncome));
    Send::RegisterMsg(SendType::FreshUpgradeInfo, Handler(this, &UpgradePanel::OnFreshUpgradeInfo));
    Send::RegisterMsg(SendType::ChangeScene, Handler(this, &UpgradePanel::OnChangeScene));
    Send::RegisterMsg(SendType::ResearchRefresh, Handler(this, &UpgradePanel::OnResearchRefresh));
    Send::RegisterMsg(SendType::GoldChange, Handler(this, &UpgradePanel::OnGoldChange));
}

void UpgradePanel::ClearMsg() {
    Send::UnregisterMsg(SendType::FreshPerIncome, Handler(this, &UpgradePanel::OnFreshPerIncome));
    Send::UnregisterMsg(SendType::FreshUpgradeInfo, Handler(this, &UpgradePanel::OnFreshUpgradeInfo));
    Send::UnregisterMsg(SendType::ChangeScene, Handler(this, &UpgradePanel::OnChangeScene));
    Send::UnregisterMsg(SendType::ResearchRefresh, Handler(this, &UpgradePanel::OnResearchRefresh));
    Send::UnregisterMsg(SendType::GoldChange, Handler(this, &UpgradePanel::OnGoldChange));
}

// --- rows ---------------------------------------------------------------------------------

void UpgradePanel::ScrollCallBack(engine::Node& cell, int ID) {
    if (ID < 1 || ID > kCellCount) return;
    // A row is recognised by the address of its cell. A cell that already has a row keeps it, so
    // asking twice for the same cell creates no duplicate in upgradeList.
    const bool bound = std::any_of(upgradeList.begin(), upgradeList.end(),
                                   [&](const std::unique_ptr<UpgradeItemView>& row) { return &row->Cell() == &cell; });
    if (bound) return;
    const economy::WorldInfo* world = economy::CurrentWorld();
    // A world with fewer floors than cells leaves the extra cells empty.
    if (!world || static_cast<size_t>(ID) > world->floorDic.size()) {
        cell.SetActive(false);
        return;
    }
    auto row = std::make_unique<UpgradeItemView>(cell);
    // The reference is taken before the move and stays valid, since moving the unique_ptr does not
    // move the row it owns.
    UpgradeItemView& view = *row;
    upgradeList.push_back(std::move(row));
    view.ClearData();
    // Rows follow the iteration order of floorDic: ID 1 takes the first entry, ID 3 the one two
    // steps on. The size check above keeps the iterator short of the end.
    auto it = world->floorDic.begin();
    std::advance(it, ID - 1);
    view.SetData(it->value.get());
}

void UpgradePanel::TryRemoveItem(engine::Node& cell) {
    // Cells that were left empty have no row, so giving them back changes nothing.
    auto it = std::find_if(upgradeList.begin(), upgradeList.end(),
                           [&](const std::unique_ptr<UpgradeItemView>& row) { return &row->Cell() == &cell; });
    if (it == upgradeList.end()) return;
    (*it)->ClearData();
    upgradeList.erase(it);
}

// Matches the position the floor itself reports, not the index in upgradeList, whose order is that
// in which cells were bound. Rows without a floor are skipped.
UpgradeItemView* UpgradePanel::RowOf(int position) const {
    for (const std::unique_ptr<UpgradeItemView>& row : upgradeList) {
        if (row->Floor() && row->Floor()->Position() == position) return row.get();
    }
    return nullptr;
}

// --- panel state --------------------------------------------------------------------------

void UpgradePanel::SetActive(bool isActive) {
    // The list with its arrow and the close button exclude each other: true shows the former,
    // false the latter.
    SetVisible(bg, isActive);
    SetVisible(BG, isActive);
    if (btnFightClose) SetVisible(&btnFightClose->node(), !isActive);
    SetVisible(imgBtnArrow, isActive);
    RefreshTip();
}

bool UpgradePanel::IsListShowing() const { return go->ActiveSelf() && BG && BG->ActiveSelf(); }

void UpgradePanel::RefreshTip() {
    const economy::WorldInfo* world = economy::CurrentWorld();
    // With no current world the hint is hidden.
    SetVisible(canUpgradeTip, world && world->CanUpgrade());
}

void UpgradePanel::OnArrowClick() {
    // Flipped first, because Move and the camera call below both read the new value.
    isUp = !isUp;
    Move();
    framework::SoundMgr::Instance().PlaySound("click");
    if (camera::CameraMgr::Exists()) camera::CameraMgr::Instance().OnChangeUpgrade(isUp, false, false);
    SetActive(true);
    if (owner_) {
        owner_->SetStrengthenPanel(false);
        owner_->TryShowGuideDrag();
    }
}

void UpgradePanel::Move() {
    // Two tweens on the same node would pull it to different targets, so a tap in mid-slide
    // replaces the running one.
    KillSlide();
    // Lowered means kOffset below the bottom anchor: an anchor at y = -4 gives y = -4.5. Without
    // an anchor the panel goes just 0.5 below its raised place. The strengthen panel is sent to
    // the same target, so the two stay aligned.
    const engine::Vec3 target =
        isUp ? upPos : (bottom ? bottom->Position() : upPos) + engine::Vec3{0, kOffset, 0};
    upTween = engine::tween::Move(go, target, kSlideTime);
    SetArrowRot(isUp ? downRot : upRot);
    if (owner_) owner_->MoveStrengthenPanel(target);
}

void UpgradePanel::OnFightCloseClick() {
    SetActive(true);
    if (owner_) owner_->SetStrengthenPanel(false);
    // While this panel is open it is itself registered for this message, through OnGoldChange.
    Send::SendMsg(SendType::GoldChange);
}

void UpgradePanel::HidePanel(bool isHide) {
    // Switches the parts rather than the panel's own node. Both directions also end any slide and
    // put the panel back in its raised place, so showing it again does not restore a lowered one.
    if (imgPanel) imgPanel->SetEnabled(!isHide);
    SetVisible(bg, !isHide);
    if (btnArrow) SetVisible(&btnArrow->node(), !isHide);
    SetVisible(BG, !isHide);
    KillSlide();
    go->SetPosition(upPos);
    isUp = true;
    SetArrowRot(downRot);
    if (owner_) owner_->SetStrengthenPanelPos(upPos);
}

void UpgradePanel::KillSlide() {
    // Emptying the handle as well makes a repeated call harmless.
    if (upTween) upTween.Kill();
    upTween = {};
}

void UpgradePanel::SetArrowRot(engine::Vec3 rot) {
    if (!imgArrow) return;
    imgArrow->SetLocalEulerAngles(rot);
    // Screens draw rectangles unturned, so the arrow also shows the face that points the way
    // the panel goes next, when the layout gives it one.
    const bool pointsDown = std::abs(rot.z) < 90.0f;
    // downRot has z = 0, which is under 90 and shows "Down"; upRot has z = 180 and shows "Up".
    if (engine::Node* down = imgArrow->Find("Down")) SetVisible(down, pointsDown);
    if (engine::Node* up = imgArrow->Find("Up")) SetVisible(up, !pointsDown);
}

// --- bus ----------------------------------------------------------------------------------

void UpgradePanel::OnFreshPerIncome(const framework::MsgArgs& /*args*/) {
    for (const std::unique_ptr<UpgradeItemView>& row : upgradeList) row->RefreshIncome();
}

void UpgradePanel::OnFreshUpgradeInfo(const framework::MsgArgs& /*args*/) {
    // Differs from OnResearchRefresh in the flag alone: true here, false there.
    for (const std::unique_ptr<UpgradeItemView>& row : upgradeList) row->FreshInfo(true);
}

void UpgradePanel::OnChangeScene(const framework::MsgArgs& /*args*/) {
    KillSlide();
    if (circularScroll) circularScroll->RefreshList();
    // The scene type may have changed, so the rule OnOpen applied to the arrow is worked out
    // again.
    if (btnArrow) btnArrow->interactable = !IsMovieMode();
}

void UpgradePanel::OnResearchRefresh(const framework::MsgArgs& /*args*/) {
    for (const std::unique_ptr<UpgradeItemView>& row : upgradeList) row->FreshInfo(false);
}

// What is affordable depends on the gold, so the hint is checked again on this message.
void UpgradePanel::OnGoldChange(const framework::MsgArgs& /*args*/) { RefreshTip(); }

}  // namespace ui
