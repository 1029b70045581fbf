/*
 * Runs the banner as a chain in which each tween's completion starts the next, ending in
 * CloseWindow. OnOpen kills the old chain first, so reopening cannot leave two running, and
 * OnClose and the destructor kill it because the callbacks capture this.
 */
#include "combat/screens/BossComingWindow.h"

#include <string>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "framework/tools/Util.h"

namespace combat {

void BossComingWindow::InitCtrl() { framework::Util::BindControls(node(), {{kBannerPath, banner_}}); }

void BossComingWindow::OnOpen() {
    KillTweens();
    if (!banner_) {
        engine::Log::Error("BossComingWindow: no banner at " + std::string(kBannerPath));
        CloseWindow();
        return;
    }
    // A second boss arriving while the banner is out starts it over from the left.
    banner_->SetLocalPosition({-kOffscreenX, banner_->LocalPosition().y, 0});
    banner_->SetLocalScale(1.0f);
    move_ = engine::tween::LocalMoveX(banner_, 0, kSlideTime).SetEase(engine::Ease::OutQuad).OnComplete([this] {
        // The 0.4 s punch has its own handle and plays inside the 1.4 s hold, so it adds nothing
        // to ShowTime.
        punch_ = engine::tween::PunchScale(banner_, {0.25f, 0.25f, 0}, 0.4f, 6, 0.6f);
        move_ = engine::tween::DelayedCall(kHoldTime, [this] { SlideOut(); });
    });
}

void BossComingWindow::SlideOut() {
    move_ = engine::tween::LocalMoveX(banner_, kOffscreenX, kSlideTime)
                .SetEase(engine::Ease::InQuad)
                .OnComplete([this] {
                    // Dropped before closing, so KillTweens does not meet the tween that is just
                    // completing.
                    move_ = {};
                    CloseWindow();
                });
}

void BossComingWindow::OnClose() {
    KillTweens();
    BaseWindowWrapper::OnClose();
}

void BossComingWindow::KillTweens() {
    move_.Kill();
    punch_.Kill();
    move_ = {};
    punch_ = {};
}

}  // namespace combat
