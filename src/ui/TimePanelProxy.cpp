/*
 * Keeps three timer rows in step with the boosts they stand for. SetData reads the current state
 * once and subscribes to the bus; from then on messages show or hide rows, while Update has them
 * reread their time. Every change of a row's visibility is followed by Recount, so visibleCount
 * matches the rows. The listening flag pairs SetData with ClearData and makes repeated calls
 * harmless to the subscriptions.
 */
#include "ui/TimePanelProxy.h"

#include "combat/fight/TornadoFightMgr.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/tools/Visibility.h"

namespace ui {

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;

}  // namespace

// The order of the rows is the index order used by View, so the two must change together.
TimePanelProxy::TimePanelProxy(engine::Node& root)
    : root_(&root),
      views{TimeProgressView(root.Find("Boost"), FlyRewardType::Boost),
            TimeProgressView(root.Find("DoubleIncome"), FlyRewardType::DoubleIncome),
            TimeProgressView(root.Find("Tornado"), FlyRewardType::TornadoAD)} {}

TimePanelProxy::~TimePanelProxy() {
    // The bus may already be gone when the panel is destroyed; without it there is nothing to
    // unregister from.
    if (listening && Send::Exists()) ClearData();
}

TimeProgressView& TimePanelProxy::View(FlyRewardType type) {
    switch (type) {
        case FlyRewardType::Boost: return views[0];
        case FlyRewardType::DoubleIncome: return views[1];
        // Types other than the first two end up at the tornado row, so callers should pass one of
        // the three shown here.
        default: return views[2];
    }
}

// The ad tornado only fights a boss; in a world without one its timer stands still out of sight.
bool TimePanelProxy::TornadoRuns() {
    const bool active = combat::TornadoFightMgr::Exists() && combat::TornadoFightMgr::Instance().FightTornadoAD;
    const economy::WorldInfo* world = economy::CurrentWorld();
    return active && world && world->HasBoss();
}

void TimePanelProxy::SetData() {
    if (!listening) {
        Send::RegisterMsg(SendType::DoubleIncomeOpen, Handler(this, &TimePanelProxy::OnDoubleIncomeOpen));
        Send::RegisterMsg(SendType::SpeedBoostOpen, Handler(this, &TimePanelProxy::OnSpeedBoostOpen));
        Send::RegisterMsg(SendType::FightTornadoADOpen, Handler(this, &TimePanelProxy::OnTornadoChange));
        Send::RegisterMsg(SendType::BossChange, Handler(this, &TimePanelProxy::OnTornadoChange));
        Send::RegisterMsg(SendType::WorldChangeOver, Handler(this, &TimePanelProxy::OnTornadoChange));
        listening = true;
    }
    const bool worlds = economy::WorldMgr::Exists();
    // Messages report only later changes, so boosts that were already running are picked up from
    // the managers here.
    View(FlyRewardType::DoubleIncome).Show(worlds && economy::WorldMgr::Instance().DoubleIncome);
    View(FlyRewardType::Boost).Show(worlds && economy::WorldMgr::Instance().Boost);
    View(FlyRewardType::TornadoAD).Show(TornadoRuns());
    timer = 0;
    Recount();
    framework::SetVisible(root_, true);
}

void TimePanelProxy::ClearData() {
    if (listening) {
        Send::UnregisterMsg(SendType::DoubleIncomeOpen, Handler(this, &TimePanelProxy::OnDoubleIncomeOpen));
        Send::UnregisterMsg(SendType::SpeedBoostOpen, Handler(this, &TimePanelProxy::OnSpeedBoostOpen));
        Send::UnregisterMsg(SendType::FightTornadoADOpen, Handler(this, &TimePanelProxy::OnTornadoChange));
        Send::UnregisterMsg(SendType::BossChange, Handler(this, &TimePanelProxy::OnTornadoChange));
        Send::UnregisterMsg(SendType::WorldChangeOver, Handler(this, &TimePanelProxy::OnTornadoChange));
        listening = false;
    }
    framework::SetVisible(root_, false);
}

void TimePanelProxy::Update(float dt) {
    // A hidden panel does not advance its timer; it goes on from the same value when it is active
    // again.
    if (!root_ || !root_->ActiveInHierarchy()) return;
    timer += dt;
    if (timer < refreshTime) return;
    // The excess is dropped: with steps of 0.4 the rows refresh at 1.2 and the count restarts at
    // 0. No error builds up in the shown time, since each row reads the seconds left from its
    // manager.
    timer = 0;
    for (TimeProgressView& view : views) view.Refresh();
}

void TimePanelProxy::Recount() {
    visibleCount = 0;
    for (const TimeProgressView& view : views) visibleCount += view.IsShown() ? 1 : 0;
}

void TimePanelProxy::RefreshTornado() { View(FlyRewardType::TornadoAD).Show(TornadoRuns()); }

void TimePanelProxy::OnDoubleIncomeOpen(const framework::MsgArgs& args) {
    View(FlyRewardType::DoubleIncome).Show(args.Bool(0));
    Recount();
}

void TimePanelProxy::OnSpeedBoostOpen(const framework::MsgArgs& args) {
    View(FlyRewardType::Boost).Show(args.Bool(0));
    Recount();
}

// Serves three messages, because the row depends on both the tornado flag and the current world's
// boss. It works the answer out afresh and ignores the arguments.
void TimePanelProxy::OnTornadoChange(const framework::MsgArgs& /*args*/) {
    RefreshTornado();
    Recount();
}

}  // namespace ui
