/*
 * Runs the main window's mini-game button from two sources: the star counts of TornadoGameMgr and
 * the current world's floors and boss. Refresh redraws everything from those numbers, while
 * RefreshButton settles only whether the button and star row show. Between full refreshes an
 * AddStar message sends a star to the first free slot, and its landing calls CheckIsFull, which
 * judges by the slots themselves. The owner has to call InitMsg for the bus messages to arrive;
 * the constructor hooks only the clicks.
 */
#include "ui/minigame/TornadoGameUI.h"

#include <algorithm>

#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/SoundMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "minigame/TornadoGameMgr.h"

namespace ui {

using framework::Handler;
using framework::Send;
using framework::SendType;
using framework::SetVisible;
using minigame::TornadoGameMgr;

TornadoGameUI::TornadoGameUI(engine::Node& root) : root_(&root) {
    framework::Util::BindControls(root, {
        {kFingerPath, finger_},
        {kActivePath, active_},
        {kActiveButtonPath, btnActive_},
        {kGrayPath, gray_},
        {kGrayButtonPath, btnGray_},
        {kStarsPath, starRow_},
    });
    if (starRow_) {
        starRowRect_ = starRow_->GetComponent<engine::ui::RectTransform>();
        for (engine::Node* slot : framework::ToolMgr::FindAllFirstChild(starRow_)) {
            // Each view is held by pointer because StarView cannot be copied and keeps its own
            // address for stars in flight; growing the vector must not move it.
            stars_.push_back(std::make_unique<StarView>(*slot));
        }
    }
    // Hooked once: the main window that builds this widget is loaded once and kept.
    if (btnActive_) activeListener_ = btnActive_->AddListener([this] { OnActiveClick(); });
    if (btnGray_) grayListener_ = btnGray_->AddListener([this] { OnGrayClick(); });
}

TornadoGameUI::~TornadoGameUI() {
    // The bus handlers point at this object, so they are taken off before it goes.
    ClearMsg();
    if (btnActive_ && activeListener_ != 0) btnActive_->RemoveListener(activeListener_);
    if (btnGray_ && grayListener_ != 0) btnGray_->RemoveListener(grayListener_);
}

void TornadoGameUI::InitMsg() {
    // A repeated call would register each handler twice, and one star message would then fill two
    // slots.
    if (listening_) return;
    Send::RegisterMsg(SendType::OnFloorUnlock, Handler(this, &TornadoGameUI::OnFloorUnlock));
    Send::RegisterMsg(SendType::BossChange, Handler(this, &TornadoGameUI::OnFloorUnlock));
    Send::RegisterMsg(SendType::AddStar, Handler(this, &TornadoGameUI::OnAddStar));
    Send::RegisterMsg(SendType::RefreshTornadoUI, Handler(this, &TornadoGameUI::OnRefreshTornadoUI));
    listening_ = true;
}

void TornadoGameUI::ClearMsg() {
    // The bus may already be gone when the destructor gets here, so it is asked for before use.
    if (!listening_ || !Send::Exists()) return;
    // These handlers are built anew from the same object and methods as in InitMsg, so the two
    // lists must be kept in step.
    Send::UnregisterMsg(SendType::OnFloorUnlock, Handler(this, &TornadoGameUI::OnFloorUnlock));
    Send::UnregisterMsg(SendType::BossChange, Handler(this, &TornadoGameUI::OnFloorUnlock));
    Send::UnregisterMsg(SendType::AddStar, Handler(this, &TornadoGameUI::OnAddStar));
    Send::UnregisterMsg(SendType::RefreshTornadoUI, Handler(this, &TornadoGameUI::OnRefreshTornadoUI));
    listening_ = false;
}

void TornadoGameUI::OnOpen() {
    RefreshButton();
    Refresh();
}

// --- state ----------------------------------------------------------------------------------

bool TornadoGameUI::FirstMini() const { return framework::LocalSave::GetBool(kFirstMiniKey, true); }

// FirstMini reads a missing key as true, so a player with nothing stored still gets the finger
// hint.
void TornadoGameUI::SetFirstMini(bool value) { framework::LocalSave::SetBool(kFirstMiniKey, value); }

bool TornadoGameUI::ButtonShown() const { return root_->ActiveSelf(); }
bool TornadoGameUI::StarRowShown() const { return starRow_ && starRow_->ActiveSelf(); }
bool TornadoGameUI::ActiveShown() const { return active_ && active_->ActiveSelf(); }
bool TornadoGameUI::FingerShown() const { return finger_ && finger_->ActiveSelf(); }

void TornadoGameUI::RefreshButton() {
    const economy::WorldInfo* world = economy::CurrentWorld();
    // Without a world the floors count as 0 and there is no boss, which in the first world is
    // judged like a start with no floors.
    const int floors = world ? world->GetUnlockFloorNum() : 0;
    const bool boss = world && world->HasBoss();
    // The first world is told by its theme, as the star rule tells it, so the row shows exactly
    // where stars can be earned.
    const bool firstWorld = economy::WorldMgr::Exists() &&
                            economy::WorldMgr::Instance().GetCurWorldID() == TornadoGameMgr::kFirstWorldID;
    // Outside the first world only a boss hides the button and its stars; the floor count plays no
    // part.
    bool showButton = !boss;
    bool showStars = !boss;
    if (firstWorld) {
        showButton = !boss && floors >= TornadoGameMgr::SHOW_GAMEBTN_LEVEL;
        showStars = !boss && floors >= TornadoGameMgr::START_GAME_LEVEL;
    }
    SetVisible(root_, showButton);
    SetVisible(starRow_, showStars);
}

// With need 3, star 1 and five slots, slots 0 to 2 show, slot 0 is lit, slots 1 and 2 are dark,
// and slots 3 and 4 are hidden. The row is then 3 * 35 = 105 wide.
void TornadoGameUI::Refresh() {
    const TornadoGameMgr& games = TornadoGameMgr::Instance();
    const int need = games.NeedStar();
    const int star = games.Star();
    for (size_t i = 0; i < stars_.size(); ++i) {
        StarView& slot = *stars_[i];
        const int index = static_cast<int>(i);
        slot.SetActive(index < need);
        // A slot lit already keeps still; only a newly lit one pops.
        if (index >= star) {
            slot.HindStar();
        } else if (!slot.IsLit()) {
            slot.ShowStar();
        }
    }
    if (starRowRect_) starRowRect_->sizeDelta.x = static_cast<float>(need) * kStarWidth;
    // Stars beyond the need still count as paid, and active and gray are switched as a pair so
    // that one of them shows.
    const bool paid = star >= need;
    SetVisible(active_, paid);
    SetVisible(gray_, !paid);
    RefreshButton();
    // The finger copies the state of the active node, so this has to come after that node is
    // switched. Once the hint is used up the finger is left alone.
    if (FirstMini()) FingerFollowActive();
}

void TornadoGameUI::FingerFollowActive() { SetVisible(finger_, ActiveShown()); }

// Picks the first slot in row order that can take a star. A slot already awaiting one is passed
// over, so two stars sent close together go to different slots.
StarView* TornadoGameUI::FreeSlot() const {
    for (const std::unique_ptr<StarView>& slot : stars_) {
        if (slot->CanAddStar()) return slot.get();
    }
    return nullptr;
}

// Hidden slots are ignored: with three shown and two lit it returns, and when the third lights the
// button turns active without waiting for a Refresh.
void TornadoGameUI::CheckIsFull() {
    const bool anyDark = std::any_of(stars_.begin(), stars_.end(), [](const std::unique_ptr<StarView>& slot) {
        return slot->IsShown() && !slot->IsLit();
    });
    if (anyDark) return;
    SetVisible(active_, true);
    SetVisible(gray_, false);
    framework::ToolMgr::Spring(root_, 1, 0.2f);
    if (FirstMini()) FingerFollowActive();
}

// --- clicks ---------------------------------------------------------------------------------

void TornadoGameUI::OnActiveClick() {
    framework::SoundMgr::Instance().PlaySound("Click");
    framework::WindowMgr::Instance().OpenWindow(kWindowName);
    // The stored flag is written at the first use only; later clicks just open the window.
    if (!FirstMini()) return;
    SetFirstMini(false);
    SetVisible(finger_, false);
}

void TornadoGameUI::OnGrayClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    // The row is hidden under a shown button when the first world has enough floors for the button
    // but not yet for stars, so the tip names the floor at which stars begin.
    if (StarRowShown()) {
        framework::ZarvoMsgTipWindow::ShowTip(kLackStarKey);
    } else {
        framework::ZarvoMsgTipWindow::ShowTip(kFloorUnlockKey, TornadoGameMgr::START_GAME_LEVEL);
    }
}

// --- bus ------------------------------------------------------------------------------------

void TornadoGameUI::OnFloorUnlock(const framework::MsgArgs& /*args*/) { RefreshButton(); }

// A star with no free slot (every shown slot lit or awaited) flies nowhere.
void TornadoGameUI::OnAddStar(const framework::MsgArgs& args) {
    StarView* slot = FreeSlot();
    if (!slot) return;
    // The check runs when the star arrives, not when it is sent, because the slot stays dark
    // during the flight.
    slot->AddStar(args.Vector3(0), [this] { CheckIsFull(); });
}

void TornadoGameUI::OnRefreshTornadoUI(const framework::MsgArgs& /*args*/) { Refresh(); }

}  // namespace ui
