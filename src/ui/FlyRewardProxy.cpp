/*
 * Flies a reward button around with chained tweens and decides what it offers. OnOpen registers
 * for ShowFlyReward and sends it, which leads to Show; Reset then starts the entry, whose end
 * starts RepeMove, and each hop and pause starts the next. Update counts the shown time and calls
 * Leave at the limit; leaving, a tap and a world reset all end in Hide. The tween callbacks
 * capture this, so StopMove must run before the object is gone.
 */
#include "ui/FlyRewardProxy.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "economy/WorldInfo.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/tools/Visibility.h"
#include "ui/FlyRewardClickProxy.h"

namespace ui {

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;

// Counts the start point, which is not put in the path: the loop yields t = 0.25, 0.5, 0.75 and 1.
constexpr int kPathPoints = 5;
constexpr float kBendMin = 0.5f;
constexpr float kBendMax = 1.5f;

}  // namespace

// Without a Button node btnReward stays null and the model list empty; the methods that move or
// show the button check for that.
FlyRewardProxy::FlyRewardProxy(engine::Node& root) {
    engine::Node* button = root.Find("Button");
    btnReward = button ? button->GetComponent<engine::ui::Button>() : nullptr;
    if (!btnReward) engine::Log::Warning("FlyReward: no Button");
    // Hooked once, when the holder is built: the tap goes through the tap receiver's check.
    if (btnReward) btnReward->AddListener([] { FlyRewardClickProxy::OnClick(); });
    if (engine::Node* fly = button ? button->Find("fly") : nullptr) {
        for (size_t i = 0; i < fly->ChildCount(); ++i) rewardModelList.push_back(fly->Child(i));
    }
}

FlyRewardProxy::~FlyRewardProxy() {
    // The bus handlers point at this object, so they are removed while the bus still exists.
    if (listening && framework::Send::Exists()) OnClose();
    StopMove();
}

// --- open and close -----------------------------------------------------------------------

void FlyRewardProxy::OnOpen() {
    StopMove();
    isShow = false;
    isRecycle = false;
    if (btnReward) framework::SetVisible(&btnReward->node(), false);
    // Keeps a second OnOpen without an OnClose between from registering the handlers twice.
    if (!listening) {
        Send::RegisterMsg(SendType::ShowFlyReward, Handler(this, &FlyRewardProxy::OnShowFlyReward));
        Send::RegisterMsg(SendType::TryResetWorld, Handler(this, &FlyRewardProxy::OnTryResetWorld));
        listening = true;
    }
    // Sent after registering, because this object's own first offer starts from this message.
    Send::SendMsg(SendType::ShowFlyReward);
}

void FlyRewardProxy::OnClose() {
    if (listening) {
        Send::UnregisterMsg(SendType::ShowFlyReward, Handler(this, &FlyRewardProxy::OnShowFlyReward));
        Send::UnregisterMsg(SendType::TryResetWorld, Handler(this, &FlyRewardProxy::OnTryResetWorld));
        listening = false;
    }
    StopMove();
    isShow = false;
    isRecycle = false;
}

// --- the offer ----------------------------------------------------------------------------

double FlyRewardProxy::ProgressFactor() {
    if (!economy::WorldMgr::Exists()) return 1;
    const economy::WorldInfo* last = economy::WorldMgr::Instance().LastUnlockWorld();
    // A world bought but not yet built on counts as its first floor, so the factor never
    // rises above 1.
    const int floors = last ? std::max(1, last->GetUnlockFloorNum()) : 1;
    // With FLYREWARDMUL at -0.05, 1 floor gives 1 and 11 floors give 0.5. From 21 floors on the
    // factor is 0 or less, and Show then makes no offer.
    return 1 + (floors - 1) * FLYREWARDMUL;
}

double FlyRewardProxy::BaseIncome() {
    if (!economy::WorldMgr::Exists()) return 0;
    const economy::WorldMgr& worlds = economy::WorldMgr::Instance();
    const double freeCash =
        economy::UpgradeMgr::Instance().GetProfit(framework::ProfitType::FreeCash, worlds.currentWorldID());
    const double factor = ProgressFactor();
    engine::Log::Info("FlyReward factor: " + std::to_string(factor));
    // An income of 100 per second, free cash of 0.2 and a factor of 0.5 give 100 * 1.2 * 0.5 = 60.
    return worlds.FactorysPerSecondIncome() * (1 + freeCash) * factor;
}

void FlyRewardProxy::Show() {
    Reset();
    const double base = BaseIncome();
    // Nothing to offer: the entry that Reset has just started is stopped again.
    if (base <= 0) {
        StopMove();
        return;
    }
    const bool doubleRuns = economy::WorldMgr::Exists() && economy::WorldMgr::Instance().DoubleIncome;
    // While double income already runs, the offer is always coins; otherwise the draw decides.
    const bool coin = doubleRuns || engine::Random::Instance().Range(0, 2) == 0;
    curRewardType = coin ? FlyRewardType::Coin : FlyRewardType::DoubleIncome;
    // A base of 60 makes 60 * 300 = 18000 gold. The double income offer carries no amount.
    reward = coin ? base * COIN_SECONDS : 0;
    ShowModel(coin ? kCoinModel : kDoubleIncomeModel);
    isShow = true;
    isRecycle = false;
    if (btnReward) framework::SetVisible(&btnReward->node(), true);
}

void FlyRewardProxy::ShowModel(std::string_view name) {
    // A name that matches no model hides them all.
    for (engine::Node* model : rewardModelList) framework::SetVisible(model, model->Name() == name);
}

void FlyRewardProxy::Hide() {
    Send::SendMsg(SendType::HideFlyReward);
    StopMove();
    isShow = false;
    isRecycle = false;
    if (btnReward) framework::SetVisible(&btnReward->node(), false);
}

void FlyRewardProxy::OnRewardClick() {
    // Hide clears isShow, so a second tap does nothing. During the flight out isShow is still true
    // and a tap still counts.
    if (!isShow) return;
    // Copied before Hide, whose message could lead a listener to start another offer and overwrite
    // both fields.
    const FlyRewardType type = curRewardType;
    const double amount = reward;
    Hide();
    FlyRewardWindow::Open(type, amount, 0);
}

// --- motion -------------------------------------------------------------------------------

engine::Vec3 FlyRewardProxy::ToLocal(engine::Vec3 position) { return {position.x * kUnit, position.y * kUnit, 0}; }

// Starts at a random index and walks round the list to the first point that differs from other in
// x or y. With start 1 and other at {0, 0}, index 1 is skipped and {2, -2} is returned. The
// fallback would be reached only if all points matched other.
engine::Vec3 FlyRewardProxy::PickTarget(engine::Vec3 other) const {
    const int start = engine::Random::Instance().Range(0, static_cast<int>(posList.size()));
    for (size_t i = 0; i < posList.size(); ++i) {
        const engine::Vec3 candidate = posList[(static_cast<size_t>(start) + i) % posList.size()];
        if (candidate.x != other.x || candidate.y != other.y) return candidate;
    }
    return posList[0];
}

void FlyRewardProxy::StopMove() {
    if (moveTween_) moveTween_.Kill();
    // The pause is a tween of its own; left running, it would call RepeMove and set the button
    // moving again.
    if (waitTween_) waitTween_.Kill();
    moveTween_ = {};
    waitTween_ = {};
}

void FlyRewardProxy::Reset() {
    StopMove();
    if (!btnReward) return;
    // The entry ends here, and RepeMove takes the same point as the start of its first hop.
    repePos = PickTarget(spawnPos);
    engine::Node* object = &btnReward->node();
    object->SetLocalPosition(ToLocal(spawnPos));
    startTime = 0;
    dir = 1;
    moveTween_ = engine::tween::LocalMove(object, ToLocal(repePos), ENTER_TIME)
                     .SetEase(engine::Ease::InOutQuad)
                     .OnComplete([this] { RepeMove(); });
}

// A bent hop to another wander point, then a pause; the bend changes side every hop.
void FlyRewardProxy::RepeMove() {
    if (!btnReward) return;
    const engine::Vec3 from = repePos;
    repePos = PickTarget(from);
    std::vector<engine::Vec3> points;
    for (int i = 1; i < kPathPoints; ++i) {
        const float t = static_cast<float>(i) / (kPathPoints - 1);
        // The sine makes the bend 0 at the ends and strongest halfway. At t = 0.5 and dir = 1 the
        // point shifts by 0.5 to 1.5 units along offsetPos, which is 40 to 120 layout units. The
        // strength is drawn anew for each point.
        const float bend = std::sin(t * std::numbers::pi_v<float>) * dir *
                           engine::Random::Instance().Range(kBendMin, kBendMax);
        points.push_back(ToLocal(engine::Vec3::Lerp(from, repePos, t) + offsetPos * bend));
    }
    // The float sine of pi is not exactly 0, so the last point is set outright; the next hop
    // assumes the button stands on repePos.
    points.back() = ToLocal(repePos);
    dir = -dir;
    moveTween_ = engine::tween::Path(&btnReward->node(), std::move(points), ANIM_TIME, engine::PathType::CatmullRom, true)
                     .SetEase(engine::Ease::InOutQuad)
                     .OnComplete([this] {
                         // The handle is kept so that StopMove can cancel the pause. With 4
                         // seconds of flight and 3 of waiting, a hop starts about every 7 seconds.
                         waitTween_ = engine::tween::DelayedCall(WAIT_TIME, [this] { RepeMove(); });
                     });
}

void FlyRewardProxy::Leave() {
    // Stops Update from calling Leave again on the following frames, while isShow stays true until
    // Hide.
    isRecycle = true;
    StopMove();
    if (!btnReward) return;
    const engine::Vec3 here = btnReward->node().LocalPosition();
    // here is already in layout units, so mid skips ToLocal: from {160, 240} it becomes {80, 320},
    // and exitPos becomes {-480, 400}.
    const engine::Vec3 mid{here.x * 0.5f, here.y + kUnit, 0};
    moveTween_ = engine::tween::Path(&btnReward->node(), {mid, ToLocal(exitPos)}, LEAVE_TIME,
                                     engine::PathType::CatmullRom, true)
                     .SetEase(engine::Ease::InQuad)
                     .OnComplete([this] { Hide(); });
}

void FlyRewardProxy::Update(float dt) {
    if (!isShow || isRecycle) return;
    // Counted from Reset, so the 2 seconds of entry are part of the 30.
    startTime += dt;
    if (startTime >= REWARD_DISAPPEAR_TIME) Leave();
}

// --- bus ----------------------------------------------------------------------------------

void FlyRewardProxy::OnShowFlyReward(const framework::MsgArgs& /*args*/) { Show(); }
// A world reset withdraws the offer at once, without the flight out.
void FlyRewardProxy::OnTryResetWorld(const framework::MsgArgs& /*args*/) { Hide(); }

}  // namespace ui
