#include "ui/minigame/TornadoGameWindow.h"

#include <algorithm>

#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/bus/Send.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/flow/LoadingWindow.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "minigame/TornadoGameInfo.h"
#include "minigame/TornadoGameMgr.h"
#include "minigame/TornadoGameViewMgr.h"

namespace ui {

using framework::Send;
using framework::SendType;

void TornadoGameWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kClosePath, btnClose},
        {kMissionsPath, missions},
    });
}

void TornadoGameWindow::InitBtn() {
    if (btnClose) btnClose->AddListener([this] { OnCloseClick(); });
}

void TornadoGameWindow::OnPreOpen() {
    entering = false;
    const int world = economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().currentWorldID() : 0;
    if (world != worldID) {
        worldID = world;
        ClearCards();
    }
    if (GotoRefreshList()) ClearCards();
    if (itemViews.empty()) MakeCards();
    for (const std::unique_ptr<TornadoGameItemView>& card : itemViews) card->Refresh();
    ShowCards();
}

void TornadoGameWindow::OnPreClose() {
    StopShow();
    framework::SoundMgr::Instance().PlaySound("click");
}

void TornadoGameWindow::MakeCards() {
    if (!missions) return;
    std::vector<minigame::TornadoGameInfo*> offers = minigame::TornadoGameMgr::Instance().GetMiniGameInfos();
    const std::vector<engine::Node*> cards = framework::ToolMgr::FindAllFirstChild(missions);
    if (offers.size() < cards.size()) {
        engine::Log::Warning("TornadoGameWindow: " + std::to_string(offers.size()) + " mini-games on offer for " +
                           std::to_string(cards.size()) + " cards; check the table refdata/tornadogame");
    }
    engine::ComponentRef<TornadoGameWindow> self(this);
    for (size_t i = 0; i < cards.size(); ++i) {
        // A card with no game to show stays hidden rather than offering nothing.
        framework::Util::SetExpandActive(cards[i], i < offers.size());
        if (i >= offers.size()) continue;
        itemViews.push_back(std::make_unique<TornadoGameItemView>(*cards[i], offers[i], [self](minigame::TornadoGameInfo* info) {
            if (TornadoGameWindow* window = self.Get()) window->Select(info);
        }));
    }
}

void TornadoGameWindow::ClearCards() { itemViews.clear(); }

bool TornadoGameWindow::GotoRefreshList() const {
    if (itemViews.empty()) return false;
    const int floors = economy::CurrentWorldUnlockedFloors();
    if (floors > 8) {
        return std::any_of(itemViews.begin(), itemViews.end(),
                           [](const std::unique_ptr<TornadoGameItemView>& card) { return card->IsNextLevel(); });
    }
    // Stale once no card waits above the floors: the next-level game has become reachable.
    return std::none_of(itemViews.begin(), itemViews.end(),
                        [floors](const std::unique_ptr<TornadoGameItemView>& card) { return card->UnlockFloor() > floors; });
}

// The cards pop in one after another.
void TornadoGameWindow::ShowCards() {
    StopShow();
    for (size_t i = 0; i < itemViews.size(); ++i) {
        engine::Node* card = &itemViews[i]->Node();
        card->SetLocalScale(0.0f);
        const float delay = kCardGap * static_cast<float>(i);
        showTweens.push_back(engine::tween::Scale(card, 1.0f, kCardScaleTime)
                                 .SetDelay(delay)
                                 .SetEase(engine::Ease::OutBack)
                                 .SetUnscaled());
        // Texts cannot shrink as far as their card; a card fades in so they never show bunched.
        auto* group = card->GetComponent<engine::ui::CanvasGroup>();
        if (!group) continue;
        group->alpha = 0;
        engine::ComponentRef<engine::ui::CanvasGroup> fade(group);
        showTweens.push_back(engine::tween::Float(0, 1, kCardScaleTime, [fade](float alpha) {
                                 if (engine::ui::CanvasGroup* target = fade.Get()) target->alpha = alpha;
                             })
                                 .SetDelay(delay)
                                 .SetEase(engine::Ease::InQuad)
                                 .SetUnscaled());
    }
}

void TornadoGameWindow::StopShow() {
    for (const engine::TweenHandle& tween : showTweens) tween.Kill(true);
    showTweens.clear();
}

void TornadoGameWindow::OnCloseClick() { CloseWindow(); }

void TornadoGameWindow::Select(minigame::TornadoGameInfo* info) {
    // A second tap, or a video that ends after the window went, starts nothing more.
    if (!HasOpen() || entering || !info) return;
    // A game whose arena has no settings row cannot be built: the player stays in the city
    // (the lookup logs which row is missing).
    if (!minigame::TornadoGameViewMgr::CanEnter(info)) return;
    entering = true;
    Send::SendMsg(SendType::ShowMiniGame, false);
    ClearCards();
    if (framework::LoadingWindow* loading = framework::LoadingWindow::Instance()) loading->SetIsMain();
    framework::GameStateMgr::Instance().SwitchState(framework::GameState::Loading);
    // Not tied to this window: the switch to loading closes it.
    framework::ToolMgr::Timer(kEnterDelay, [info] { EnterGame(info); });
}

void TornadoGameWindow::EnterGame(minigame::TornadoGameInfo* info) {
    Send::SendMsg(SendType::EnterTornadoGame, info);
    if (economy::WorldMgr::Exists()) economy::WorldMgr::Instance().EnterTornadoGame();
    framework::WindowMgr::Instance().CloseWindow(kName);
}

}  // namespace ui
