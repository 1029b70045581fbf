/*
 * Runs one showing of an income pop-up. SetData restarts the animation, refreshes the text and
 * starts the hide timer; ClearData, reached from the timer or called directly, runs the callback
 * and recycles the node.
 */
#include "camera/CoinCountProxy.h"

#include "economy/WorldMgr.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "framework/managers/SoundMgr.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"

namespace camera {

void CoinCountProxy::Awake() {
    anim = node().GetComponent<engine::Animator>();
    if (engine::Node* textNode = node().Find(kTextPath)) txtMoney = textNode->GetComponent<engine::ui::Text>();
}

std::string CoinCountProxy::TextOf(double amount, bool doubleIncome) {
    return "<sprite=0>+" + framework::ToolMgr::ACNum(amount, false, 3) + (doubleIncome ? " x2" : "");
}

void CoinCountProxy::SetData(double _value, std::function<void(CoinCountProxy*)> _action) {
    if (anim) {
        anim->SetEnabled(true);
        anim->Rebind();
    }
    action = std::move(_action);
    const bool doubleIncome = economy::WorldMgr::Instance().DoubleIncome;
    // The flag forces the first text to be written even for amount 0 without double income, which
    // equals the fields' defaults.
    if (!shownOnce_ || _value != value || doubleIncome != isDouble) {
        shownOnce_ = true;
        value = _value;
        isDouble = doubleIncome;
        if (txtMoney) txtMoney->text = TextOf(value, isDouble);
    }
    node().SetActive(true);
    // One soft tick per pay, heard with the pop-up the player sees.
    framework::SoundMgr::Instance().PlaySound("Income");
    // A timer left from an earlier showing would hide this one early: with a delay of 4 seconds, a
    // repeat after 3 would last only 1.
    StopRoutine(coDelay);
    coDelay = StartRoutine(DelayHide());
}

engine::Routine CoinCountProxy::DelayHide() {
    co_await engine::WaitSeconds{delayTime};
    // Cleared first so that ClearData does not stop the routine it is being called from.
    coDelay = {};
    ClearData();
}

void CoinCountProxy::ClearData() {
    if (coDelay) StopRoutine(coDelay);
    coDelay = {};
    if (anim) anim->SetEnabled(false);
    // Taken out first: the owner may show the pop-up again from inside its callback.
    auto done = std::move(action);
    action = nullptr;
    if (done) done(this);
    framework::ObjectPool::Instance().Recycle(&node(), true, false);
}

}  // namespace camera
