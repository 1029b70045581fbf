/*
 * Runs the wheel from the tap to the payout. A tap asks for a rewarded video, its success draws an
 * index from SpinMgr, a tween turns the wheel to the segment with that index, and the prize is
 * paid when the tween completes. The tween handle doubles as the lock: while it is set, no other
 * spin starts and the close button is ignored. The segments point into SpinMgr's list, so that
 * list must be filled before the window opens, and RefreshList must follow any reload.
 */
#include "ui/spin/SpinWindow.h"

#include <string>

#include "engine/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/ui/UiFlyPoint.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "monetisation/MyAdManager.h"
#include "monetisation/NotAdsMgr.h"
#include "ui/spin/SpinMgr.h"

namespace ui {

using framework::Handler;
using framework::Send;
using framework::SendType;

void SpinWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kSpinPath, btnSpin},
        {kClosePath, btnClose},
        {kWheelPath, spinParent},
        {kCounterPath, textSpin},
    });
    // Emptied first, so a second InitCtrl does not double the segments.
    viewList.clear();
    if (!spinParent) return;
    // The order of the children matters: child i shows row i of the table.
    for (size_t i = 0; i < spinParent->ChildCount(); ++i) viewList.emplace_back(spinParent->Child(i));
}

void SpinWindow::OnPreOpen() {
    RefreshList();
    Refresh();
    framework::SoundMgr::Instance().PlaySound("click");
}

// The buttons answer exactly while the window is open, like its bus handlers.
void SpinWindow::InitMsg() {
    HookButtons();
    Send::RegisterMsg(SendType::ADTimeChange, Handler(this, &SpinWindow::OnADTimeChange));
}

void SpinWindow::ClearMsg() {
    UnhookButtons();
    Send::UnregisterMsg(SendType::ADTimeChange, Handler(this, &SpinWindow::OnADTimeChange));
}

// Unhooking first keeps a repeated call from leaving two listeners on a button, where one tap
// would act twice.
void SpinWindow::HookButtons() {
    UnhookButtons();
    if (btnSpin) spinListener = btnSpin->AddListener([this] { OnSpinClick(); });
    if (btnClose) closeListener = btnClose->AddListener([this] { OnCloseClick(); });
}

void SpinWindow::UnhookButtons() {
    if (btnSpin && spinListener != 0) btnSpin->RemoveListener(spinListener);
    if (btnClose && closeListener != 0) btnClose->RemoveListener(closeListener);
    // An id of 0 means no listener is held, so a second UnhookButtons does nothing.
    spinListener = closeListener = 0;
}

void SpinWindow::RefreshList() {
    const std::vector<SpinInfo>& infos = SpinMgr::Instance().InfoList();
    const size_t n = infos.size();
    if (n > viewList.size()) {
        engine::Log::Warning("SpinWindow: the spin table has " + std::to_string(n) + " rows but the wheel " +
                             std::to_string(viewList.size()) + " segments; the rows beyond are not shown");
    }
    // With 8 rows the step is -45 degrees and the third segment sits at -90. An empty table gives
    // step 0 instead of a division by zero, and every segment is then hidden.
    const float step = n > 0 ? -360.0f / static_cast<float>(n) : 0.0f;
    for (size_t i = 0; i < viewList.size(); ++i) {
        if (i < n) {
            viewList[i].SetData(&infos[i], step * static_cast<float>(i));
        } else {
            viewList[i].Hide();
        }
    }
}

void SpinWindow::Refresh() {
    const int remaining = monetisation::NotAdsMgr::Instance().GetRemainRemoveADTime(monetisation::AdType::Spin);
    const std::string count = std::to_string(remaining) + "/" + std::to_string(monetisation::NotAdsMgr::MaxRewardPlusCount);
    framework::Util::SetText(textSpin, monetisation::NotAdsMgr::RemainFormat_Ads, {count});
}

void SpinWindow::OnADTimeChange(const framework::MsgArgs&) { Refresh(); }

void SpinWindow::OnSpinClick() {
    if (tweener) return;
    // A table that can pay nothing must not cost the player a video.
    if (!SpinMgr::Instance().CanDraw()) {
        engine::Log::Error("SpinWindow: the spin table has nothing to draw; the spin is not offered");
        framework::SoundMgr::Instance().PlaySound("click");
        return;
    }
    if (!monetisation::MyAdManager::IsRewardADReady()) {
        framework::ZarvoMsgTipWindow::ShowNoAdTip();
        return;
    }
    // The video may end after the window was closed by a change of game state: the spin still
    // turns and pays, as the video was watched.
    engine::ComponentRef<SpinWindow> self(this);
    // The callback holds a component reference rather than this, because the window may be gone by
    // the time the video ends; in that case nothing is drawn.
    monetisation::MyAdManager::ShowRewardAD(monetisation::AdType::Spin, [self] {
        if (SpinWindow* window = self.Get()) window->SuccessAD();
    });
}

void SpinWindow::SuccessAD() { StartSpin(); }

void SpinWindow::StartSpin() {
    // Checked again although OnSpinClick did so, since the video runs between the tap and this
    // call.
    if (tweener || !spinParent) return;
    const int index = SpinMgr::Instance().GetSpinIndex();
    engine::Log::Info("Get Spin: " + std::to_string(index));
    framework::SoundMgr::Instance().PlaySound("click");
    // GetSpinIndex returns 0 when nothing can be drawn. Looking the index up here, before the
    // tween starts, keeps the wheel from turning towards no prize.
    if (!SpinMgr::Instance().GetSpinInfo(index)) {
        engine::Log::Error("SpinWindow: no segment is drawn; the wheel stays still");
        return;
    }
    const float rotation = RotationTo(index, spinParent->LocalEulerAngles().z);
    tweener = engine::tween::LocalRotateBy(spinParent, {0, 0, rotation}, kSpinTime).OnComplete([this, index] {
        OnSpinEnd(index);
    });
}

// The wheel must stand at the opposite of the segment's own angle to bring it to 0. For a segment
// at -90 and a wheel at 0 the turn is 90 - 0 + 1080 = 1170 degrees; from there, with the wheel at
// 90, a segment at -45 needs 45 - 90 + 1080 = 1035. If no view shows the index, the target is 0.
float SpinWindow::RotationTo(int index, float currentZ) const {
    float target = 0;
    for (const SpinView& view : viewList) {
        if (view.Info() && view.Info()->Index() == index) {
            target = -view.Angle();
            break;
        }
    }
    return target - currentZ + kWholeTurns;
}

void SpinWindow::OnSpinEnd(int index) {
    // Released before the early return below, otherwise the window could neither spin nor close
    // again.
    tweener = {};
    const SpinInfo* info = SpinMgr::Instance().GetSpinInfo(index);
    if (!info) return;
    info->GetReward();
    const bool diamond = info->Type() == RewardType::Diamond;
    const int count = diamond ? static_cast<int>(info->GetRewardValue()) : kFlyCoins;
    const auto currency = diamond ? framework::CurrencyType::Diamond : framework::CurrencyType::Cash;
    framework::SoundMgr::Instance().PlaySound("UP");
    Send::SendMsg(SendType::ShowFlyCoin, static_cast<int>(currency), framework::UiFlyPoint(*spinParent), count);
}

void SpinWindow::OnCloseClick() {
    if (tweener) return;
    CloseWindow();
    framework::SoundMgr::Instance().PlaySound("click");
}

}  // namespace ui
