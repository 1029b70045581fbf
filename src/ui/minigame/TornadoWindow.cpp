/*
 * Runs the screen over a mini-game in play: countdown, progress bar, drag hint and joystick input.
 * While open it installs a TornadoWindowScreen in TornadoScreenLink, through which progress and
 * early-end requests come in; touches go out as bus messages carrying the stick's direction. The
 * countdown, the exit button and an early end all meet in OnExitClick, which lets one through and
 * opens the result window. OnPreOpen resets the state for each opening, and OnPreClose undoes its
 * tweens and link.
 */
#include "ui/minigame/TornadoWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Visibility.h"
#include "minigame/TornadoGameInfo.h"
#include "minigame/TornadoGameMgr.h"
#include "minigame/TornadoGameViewMgr.h"
#include "minigame/TornadoScreenLink.h"
#include "ui/minigame/JoystickProxy.h"
#include "ui/minigame/OverWindow.h"

namespace ui {

using engine::ui::PointerEventType;
using framework::Send;
using framework::SendType;
using framework::SetVisible;

namespace {

// The arena's way to the open screen; it answers nothing once the screen is gone.
class TornadoWindowScreen : public minigame::TornadoScreen {
public:
    explicit TornadoWindowScreen(TornadoWindow* window) : window_(window) {}
    void RefreshFill(float progress) override {
        if (TornadoWindow* window = window_.Get()) window->RefreshFill(progress);
    }
    void TryExitGame() override {
        if (TornadoWindow* window = window_.Get()) window->TryExitGame();
    }

private:
    // A ref instead of a raw pointer, because the link owns this object and a call may come after
    // the window is destroyed.
    engine::ComponentRef<TornadoWindow> window_;
};

}  // namespace

void TornadoWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kTouchPath, etCtrl},
        {kExitPath, btnExit},
        {kCountdownPath, txtCountdown},
        {kTimeLimitPath, txtTimeLimit},
        {kProgressTextPath, txtProgress},
        {kProgressFillPath, imgProgress},
        {kGuidePath, guide},
    });
    // Without the stick node joystick stays null, and the touch handlers then do nothing.
    if (engine::Node* stick = FindCtrl(kJoystickPath)) {
        joystick = stick->GetOrAddComponent<JoystickProxy>();
        joystick->Setup();
    }
    if (engine::Node* root = FindCtrl("Root")) guideAnimator = root->GetComponent<engine::Animator>();
}

void TornadoWindow::InitBtn() {
    if (btnExit) btnExit->AddListener([this] { OnExitClick(); });
    framework::Util::AddListener(etCtrl, PointerEventType::PointerDown,
                                 [this](const engine::ui::PointerEventData& event) { OnPointDown(event); });
    framework::Util::AddListener(etCtrl, PointerEventType::Drag,
                                 [this](const engine::ui::PointerEventData& event) { OnDrag(event); });
    framework::Util::AddListener(etCtrl, PointerEventType::PointerUp,
                                 [this](const engine::ui::PointerEventData& event) { OnPointUp(event); });
    if (guideAnimator) {
        guideAnimator->AddEventListener([this](std::string_view name) {
            // The animation decides when the hint appears; other event names are ignored.
            if (name == kGuideEvent) ShowDragGuide();
        });
    }
}

void TornadoWindow::OnPreOpen() {
    ended = false;
    ctrlDir = {};
    IsDrag = false;
    SetVisible(joystick, false);
    SetVisible(guide, false);
    StartCountdown();
    RefreshFill(0);
    // Installed after the resets, so progress reported by the arena is not overwritten by the zero
    // fill above.
    InstallScreen(true);
    if (guideAnimator && guideAnimator->HasController()) guideAnimator->Rebind();
}

void TornadoWindow::OnOpen() {
    // Without its animation the hint shows as soon as the screen is up.
    if (!guideAnimator || !guideAnimator->HasController()) ShowDragGuide();
}

void TornadoWindow::OnPreClose() {
    StopTweens();
    InstallScreen(false);
}

void TornadoWindow::InstallScreen(bool on) {
    minigame::TornadoScreenLink& link = minigame::TornadoScreenLink::Instance();
    // The link takes ownership of the new screen; null leaves it with none.
    link.Install(on ? std::make_unique<TornadoWindowScreen>(this) : nullptr);
}

// --- countdown ------------------------------------------------------------------------------

void TornadoWindow::StartCountdown() {
    // A countdown or pending early exit left from before must not run on into the new game.
    StopTweens();
    const minigame::TornadoGameInfo* info =
        minigame::TornadoGameMgr::Exists() ? minigame::TornadoGameMgr::Instance().CurInfo() : nullptr;
    const float limit = info && info->refTornado ? info->refTornado->Time : 0.0f;
    // The negated test also catches NaN, along with zero and negative times.
    if (!(limit > 0)) {
        // No game chosen, or a row without a time: the player still leaves by the exit button.
        engine::Log::Error("TornadoWindow: no time limit for the mini-game; the countdown does not run");
    }
    // With 0 as the first argument, std::max gives 0 for a NaN limit too, so the text never shows
    // one.
    residueTime = std::max(0.0f, limit);
    if (txtTimeLimit) txtTimeLimit->text = framework::ToolMgr::GetTimeDesc(residueTime, true);
    // ShowResidueTime only ever turns the text red, so green has to be restored here and before it
    // is called.
    if (txtCountdown) txtCountdown->color = framework::ToolMgr::HexToColor(GreenColor);
    ShowResidueTime();
    if (!(limit > 0)) return;
    // The value goes from limit to 0 over limit seconds, so residueTime holds the seconds left.
    // Running out ends the game the same way as the exit button.
    tween = engine::tween::Float(limit, 0, limit, [this](float value) { residueTime = value; })
                .SetEase(engine::Ease::Flash)
                .OnUpdate([this] { ShowResidueTime(); })
                .OnComplete([this] { OnExitClick(); });
}

void TornadoWindow::ShowResidueTime() {
    if (!txtCountdown) return;
    txtCountdown->text = framework::ToolMgr::GetTimeDesc(residueTime, true);
    if (residueTime < kRedBelow) txtCountdown->color = framework::ToolMgr::HexToColor(RedColor);
}

void TornadoWindow::StopTweens() {
    tween.Kill();
    tween2.Kill();
    // Emptied handles let TryExitGame start a new timer later.
    tween = {};
    tween2 = {};
}

// --- progress and the end -------------------------------------------------------------------

int TornadoWindow::Percent(float p) {
    // A hair of slack, so 0.95 held as 0.9499999 still reads 95.
    return static_cast<int>(std::floor(std::clamp(p, 0.0f, 1.0f) * 100.0f + 1e-3f));
}

void TornadoWindow::RefreshFill(float p) {
    // The clamped value is kept because OnExitClick hands it to the result window, which thus gets
    // the same percentage as the text here: 0.956 reads 95 in both.
    progress = std::clamp(p, 0.0f, 1.0f);
    framework::Util::SetText(txtProgress, kPercentKey, {Percent(progress)});
    if (imgProgress) imgProgress->SetFillAmount(progress);
}

void TornadoWindow::TryExitGame() {
    // Close to the end the countdown is left to finish by itself. A request made while the timer
    // runs is dropped, so repeated calls do not push the exit back.
    if (!HasOpen() || ended || residueTime <= kEarlyExitMargin || tween2.IsActive()) return;
    tween2 = framework::ToolMgr::Timer(kEarlyExitDelay, [this] {
        // The handle is dropped first because OnExitClick calls StopTweens, which would otherwise
        // kill the timer whose callback is still running.
        tween2 = {};
        OnExitClick();
    });
}

// The countdown, the exit button and an early end may all come: only the first one counts.
void TornadoWindow::OnExitClick() {
    if (!HasOpen() || ended) return;
    // Set before anything else happens, so a call arriving during the steps below returns at the
    // check above.
    ended = true;
    StopTweens();
    framework::SoundMgr::Instance().PlaySound("click");
    const double gain = minigame::TornadoGameViewMgr::Instance().GetGain();
    OverWindow::OpenWin(gain, Percent(progress));
}

void TornadoWindow::ShowDragGuide() {
    if (!HasOpen()) return;
    // If the stick is already showing, the player has found the control and the hint stays hidden;
    // with no joystick at all it shows.
    SetVisible(guide, !(joystick && joystick->node().ActiveSelf()));
}

// --- touch ----------------------------------------------------------------------------------

void TornadoWindow::OnPointDown(const engine::ui::PointerEventData& event) {
    if (!HasOpen() || !joystick) return;
    ctrlDir = joystick->CtrlDown(event);
    // A touch counts as a drag only from the first Drag event, so a plain tap leaves this false
    // throughout.
    IsDrag = false;
    SetVisible(guide, false);
    Send::SendMsg(SendType::CtrlDown, ctrlDir);
}

void TornadoWindow::OnDrag(const engine::ui::PointerEventData& event) {
    if (!HasOpen() || !joystick) return;
    ctrlDir = joystick->CtrlDrag(event);
    IsDrag = true;
    Send::SendMsg(SendType::CtrlDrag, ctrlDir);
}

void TornadoWindow::OnPointUp(const engine::ui::PointerEventData& event) {
    if (!HasOpen() || !joystick) return;
    // The stick gives the direction to send on release, and both fields are updated before the
    // message goes out, as in the other two handlers.
    ctrlDir = joystick->CtrlUp(event);
    IsDrag = false;
    Send::SendMsg(SendType::CtrlUp, ctrlDir);
}

}  // namespace ui
