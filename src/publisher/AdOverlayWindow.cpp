#include "publisher/AdOverlayWindow.h"

#include <cmath>
#include <utility>

#include "engine/Time.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/LangProxy.h"
#include "framework/tools/Util.h"

namespace publisher {

namespace {

// Frame deltas summed in float fall a hair short of whole seconds; without this slack 180
// frames of 1/60 s would need a 181st to count as three seconds.
constexpr float kCountdownSlack = 1e-4f;

}  // namespace

void AdOverlayWindow::RegisterType() {
    // The layout's texts carry LangProxy; a registry that does not know it would drop them.
    if (!engine::ComponentRegistry::Instance().Find("LangProxy")) framework::LangProxy::RegisterType();
    framework::RegisterWindow<AdOverlayWindow>();
}

bool AdOverlayWindow::Play(Kind kind, std::string_view placement, Finished finished) {
    AdOverlayWindow* window = Instance();
    if (!window || window->HasOpen() || window->finished_) return false;
    window->Start(kind, placement, std::move(finished));
    framework::WindowMgr::Instance().OpenWindow<AdOverlayWindow>();
    if (window->HasOpen()) return true;
    // Not opened after all: the caller keeps its callback and hears nothing from here.
    window->finished_ = nullptr;
    return false;
}

bool AdOverlayWindow::IsPlaying() {
    const auto* window = dynamic_cast<const AdOverlayWindow*>(framework::WindowMgr::Instance().FindWindow(kName));
    return window && window->finished_ && !window->node().IsDestroying();
}

std::string AdOverlayWindow::CountdownText(float secondsLeft) {
    const float whole = std::ceil(secondsLeft - kCountdownSlack);
    return std::to_string(whole < 1 ? 1 : static_cast<int>(whole));
}

void AdOverlayWindow::InitCtrl() {
    btnClose_ = FindCtrl<engine::ui::Button>("Root/btnClose");
    txtTitle_ = FindCtrl<engine::ui::Text>("Root/Panel/txtTitle");
    txtHint_ = FindCtrl<engine::ui::Text>("Root/Panel/txtHint");
    countdown_ = FindCtrl("Root/Panel/Countdown");
    txtCountdown_ = FindCtrl<engine::ui::Text>("Root/Panel/Countdown/txtCountdown");
}

void AdOverlayWindow::InitBtn() {
    // Closing before the countdown ends forfeits the reward; OnClose reports either way.
    if (btnClose_) btnClose_->AddListener([this] { CloseWindow(); });
}

void AdOverlayWindow::OnPreOpen() { ShowKind(); }

void AdOverlayWindow::OnClose() {
    BaseWindowWrapper::OnClose();
    Report();
}

void AdOverlayWindow::DestroyUI() { finished_ = nullptr; }

void AdOverlayWindow::Update(float /*dt*/) {
    // The game's time scale may be 0 (paused) or 2 (boosted); a video plays in real time.
    Tick(engine::Time::Instance().UnscaledDeltaTime());
}

void AdOverlayWindow::Start(Kind kind, std::string_view placement, Finished finished) {
    kind_ = kind;
    placement_ = std::string(placement);
    finished_ = std::move(finished);
    secondsLeft_ = kind == Kind::Rewarded ? kRewardedSeconds : 0;
    watched_ = false;
}

void AdOverlayWindow::ShowKind() {
    const bool rewarded = kind_ == Kind::Rewarded;
    framework::Util::SetText(txtTitle_, kTitleKey);
    framework::Util::SetText(txtHint_, rewarded ? kRewardedHintKey : kInterstitialHintKey);
    if (countdown_) countdown_->SetActive(rewarded);
    if (txtCountdown_) txtCountdown_->text = CountdownText(secondsLeft_);
}

void AdOverlayWindow::Tick(float unscaledDelta) {
    if (!HasOpen() || kind_ != Kind::Rewarded || watched_ || !finished_ || node().IsDestroying()) return;
    secondsLeft_ -= unscaledDelta;
    if (secondsLeft_ > kCountdownSlack) {
        if (txtCountdown_) txtCountdown_->text = CountdownText(secondsLeft_);
        return;
    }
    secondsLeft_ = 0;
    watched_ = true;
    CloseWindow();
}

void AdOverlayWindow::Report() {
    // Taken out first: the callback may play the next advert, which fills it again.
    Finished finished = std::move(finished_);
    finished_ = nullptr;
    if (finished && !node().IsDestroying()) finished(watched_);
}

}  // namespace publisher
