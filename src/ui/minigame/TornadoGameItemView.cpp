/*
 * Puts one mini-game on a selection card and hands the player's pick to the onSelect callback. The
 * constructor only finds the controls and hooks the two buttons; nothing is drawn until Refresh is
 * called. A regular card passes its game on at the click, while the next-level card first goes
 * through a rewarded video. The callback may destroy the card, so both click paths work from
 * copies.
 */
#include "ui/minigame/TornadoGameItemView.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/tools/Visibility.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "minigame/TornadoGameInfo.h"
#include "monetisation/MyAdManager.h"

namespace ui {

using framework::SetVisible;

TornadoGameItemView::TornadoGameItemView(engine::Node& card, minigame::TornadoGameInfo* info, Select onSelect)
    : card_(&card), info_(info), onSelect_(std::move(onSelect)) {
    background_ = card.GetComponent<engine::ui::Image>();
    animator_ = card.GetComponent<engine::Animator>();
    framework::Util::BindControls(card, {
        {kSelectPath, btnSelect_},
        {kAdPath, btnAD_},
        {kIconPath, icon_},
        {kTitlePath, title_},
        {kTipPath, tip_},
    });
    if (btnSelect_) selectListener_ = btnSelect_->AddListener([this] { OnSelectClick(); });
    if (btnAD_) adListener_ = btnAD_->AddListener([this] { OnADClick(); });
}

// A dropped card leaves its node ready for the next one made over it.
TornadoGameItemView::~TornadoGameItemView() {
    // The listeners capture this, so they must go before the object does. An id of 0 means the
    // button was never hooked.
    if (btnSelect_ && selectListener_ != 0) btnSelect_->RemoveListener(selectListener_);
    if (btnAD_ && adListener_ != 0) btnAD_->RemoveListener(adListener_);
}

bool TornadoGameItemView::IsNextLevel() const { return info_ && info_->isNextLevel; }

// A card without a game or table row reports 0, so it never counts as a late unlock.
int TornadoGameItemView::UnlockFloor() const {
    return info_ && info_->refTornado ? info_->refTornado->UnlockFloor : 0;
}

void TornadoGameItemView::Refresh() {
    const bool next = IsNextLevel();
    framework::Util::SetSprite(background_, next ? kNextLevelCard : kRegularCard, kAtlas);
    SetVisible(btnSelect_, !next);
    SetVisible(btnAD_, next);
    SetVisible(tip_, next);
    if (next) framework::Util::SetText(tip_, kFloorUnlockKey, {UnlockFloor()});
    card_->SetLocalEulerAngles({0, 0, 0});
    if (animator_) {
        // A regular game unlocking at floor 9 moves and one at floor 8 keeps still, while the
        // next-level card moves whatever its floor.
        const bool wobble = next || UnlockFloor() > kLateUnlockFloor;
        animator_->SetEnabled(wobble);
        // Disabling leaves the card at rest, that is unturned.
        if (!wobble) card_->SetLocalEulerAngles({0, 0, 0});
    }
    const framework::RefTornadoGame* row = info_ ? info_->refTornado : nullptr;
    // The buttons, background and tip are already set here; only the title and icon keep their old
    // content.
    if (!row) {
        engine::Log::Error("TornadoGameItemView: a card without a mini-game");
        return;
    }
    framework::Util::SetText(title_, row->Name);
    framework::Util::SetSprite(icon_, row->Icon, kAtlas);
}

void TornadoGameItemView::OnSelectClick() {
    framework::SoundMgr::Instance().PlaySound("Click");
    // The window may drop this card while choosing: nothing of it is touched after the call.
    Select select = onSelect_;
    // The local copy keeps the function alive while it runs, even if the call destroys this card
    // and onSelect_ with it.
    if (select) select(info_);
}

void TornadoGameItemView::OnADClick() {
    framework::SoundMgr::Instance().PlaySound("Click");
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The video may end after the card was dropped; the choice then goes to the window alone.
    monetisation::MyAdManager::ShowRewardAD(monetisation::AdType::EnterMiniGame,
                                            [select = onSelect_, info = info_] {
                                                if (select) select(info);
                                            });
}

}  // namespace ui
