#include "framework/flow/LoadingWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/data/RefLanguage.h"
#include "framework/flow/GamePlan.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/flow/Launch.h"
#include "framework/settings/SettingsMgr.h"

namespace framework {

void LoadingWindow::RegisterType() { RegisterWindow<LoadingWindow>().Field("waitTime", &LoadingWindow::waitTime); }

void LoadingWindow::InitCtrl() {
    imgFill_ = FindCtrl<engine::ui::Image>(kProgressPath);
    txtLoading_ = FindCtrl<engine::ui::Text>(kLoadingTextPath);
    txtPercent_ = FindCtrl<engine::ui::Text>(kPercentPath);
    sheenClip_ = FindCtrl<engine::ui::RectTransform>(kSheenClipPath);
}

// isMain is not reset here: the mini-game's SetIsMain may come just before this opening.
void LoadingWindow::OnPreOpen() {
    curTime = 0;
    isComplete = false;
    if (txtLoading_) txtLoading_->text = RefLanguage::GetValue(kLoadingKey, SettingsMgr::Instance().CurLang());
    RefreshProgress();
}

void LoadingWindow::OnOpen() {
    isStart = !Launch::IsInit();
    engine::Log::Info(isStart ? "LoadingWindow: cold start" : "LoadingWindow: reloading");
}

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, Handler(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress, Handler(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::Update(float dt) {
    // Closing windows still fade out; only an open one may end the loading.
    if (!HasOpen()) return;
    curTime += dt;
    RefreshProgress();
    if (curTime < waitTime || isComplete || !Launch::IsInit()) return;
    Complete();
}

void LoadingWindow::Complete() {
    isComplete = true;
    // The world manager's world-change flag (isOnChange) is cleared here, above the framework.
    Plan().OnLoadingComplete();
    const bool toCity = isMain;
    // Used up: the next loading ends in the city unless the mini-game asks again.
    isMain = true;
    const bool coldStart = isStart;
    engine::Log::Info("LoadingWindow: loading complete after " + std::to_string(curTime) + " s");
    if (toCity) {
        GameStateMgr::Instance().SwitchState(GameState::Main);
    } else {
        GameStateMgr::Instance().SwitchState(GameState::TornadoGame);
        Send::SendMsg(SendType::CameraCloseTo);
    }
    if (coldStart) {
        ++offlineChecks;
        Launch::OfflinePause(false);
    }
}

float LoadingWindow::ShownProgress() const {
    const float shown = waitTime > 0 ? std::clamp(curTime / waitTime, 0.0f, 1.0f) : 1.0f;
    return Launch::IsInit() ? shown : std::min(shown, kWaitingFill);
}

std::string LoadingWindow::PercentText(float progress) {
    return std::to_string(std::lround(std::clamp(progress, 0.0f, 1.0f) * 100)) + "%";
}

void LoadingWindow::RefreshProgress() {
    const float shown = ShownProgress();
    if (txtPercent_) txtPercent_->text = PercentText(shown);
    if (!imgFill_) return;
    imgFill_->SetFillAmount(shown);
    if (!sheenClip_) return;
    if (auto* fillRect = imgFill_->node().GetComponent<engine::ui::RectTransform>()) {
        sheenClip_->SetSize({fillRect->Size().x * shown, fillRect->Size().y});
    }
}

// Whoever reports progress asks for the bar to be redrawn now rather than next frame.
void LoadingWindow::OnLoadingProgress(const MsgArgs& /*args*/) { RefreshProgress(); }

}  // namespace framework
