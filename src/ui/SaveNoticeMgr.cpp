/*
 * Polls the store's health every frame and turns it into a marker, a window or a tip. Update sets
 * the marker even during loading but holds the notice back until the game is shown; told_ stays
 * unchanged meanwhile, so a state that lasts is still told later.
 */
#include "ui/SaveNoticeMgr.h"

#include "engine/scene/Node.h"
#include "engine/store/KeyValueStore.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "ui/SaveNoticeWindow.h"

namespace ui {

namespace {

// Behind the loading screen a notice would open unseen; the game leaves it only once started.
bool GameShown() {
    const framework::GameState state = framework::GameStateMgr::Instance().curState;
    return state != framework::GameState::None && state != framework::GameState::Loading;
}

}  // namespace

void SaveNoticeMgr::Update(float /*dt*/) {
    const engine::SaveHealth& health = engine::KeyValueStore::Instance().Health();
    ShowMarker(health.NotSaving());
    if (health.state != told_ && GameShown()) Tell(health);
}

void SaveNoticeMgr::Tell(const engine::SaveHealth& health) {
    told_ = health.state;
    const bool notSaving = health.NotSaving();
    if (notSaving) {
        SaveNoticeWindow::Show(health);
    } else if (toldNotSaving_ && health.state == engine::SaveState::Saving) {
        framework::ZarvoMsgTipWindow::ShowTip(kSavingAgainKey);
    }
    // Lets the next call tell a recovery from a normal start: Memory straight to Saving brings no
    // tip, as the flag is still false.
    toldNotSaving_ = notSaving;
}

void SaveNoticeMgr::ShowMarker(bool shown) {
    // Searched again each frame until the bar's window exists, then kept.
    if (!marker_) {
        const framework::BaseWindow* bar = framework::WindowMgr::Instance().FindWindow(kMarkerWindow);
        if (bar) marker_ = bar->node().Find(kMarkerPath);
        if (!marker_) return;
    }
    if (marker_->ActiveSelf() != shown) marker_->SetActive(shown);
}

}  // namespace ui
