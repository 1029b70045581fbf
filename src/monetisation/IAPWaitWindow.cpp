/*
 * Runs the window that covers the screen while a purchase or a restore is under way. ShowWindow
 * stores the opener's callback and opens the window; OnPreOpen resets it to the waiting text
 * without a button and starts a timer. From then on either a bus message sets the text and shows
 * the button as "OK", or the timer shows it as "Close". The click hands isSuccess to the callback,
 * so that flag has to be settled before the button is pressed.
 */
#include "monetisation/IAPWaitWindow.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/ui/WindowMgr.h"

namespace monetisation {

using framework::Handler;
using framework::Send;
using framework::SendType;

void IAPWaitWindow::ShowWindow(std::function<void(bool)> callback) {
    IAPWaitWindow* window = Instance();
    if (!window) return;
    // Stored before the window opens, replacing a callback that was not used yet. Without an
    // instance the function has already returned, and the callback is dropped without being
    // called.
    window->successCallBack = std::move(callback);
    framework::WindowMgr::Instance().OpenWindow(kName);
}

void IAPWaitWindow::InitCtrl() {
    framework::Util::BindControls(node(), {
        {kDescPath, txtDesc},
        {kButtonTextPath, txtBtn},
        {kClosePath, btnClose},
    });
}

void IAPWaitWindow::InitBtn() {
    if (btnClose) btnClose->AddListener([this] { OnCloseClick(); });
}

void IAPWaitWindow::OnPreOpen() {
    isSuccess = false;
    SetDesc(kWaiting);
    if (btnClose) btnClose->node().SetActive(false);
    // A timer left from an earlier opening would otherwise bring the button up too soon.
    StopWait();
    // Unscaled: the way out must come also while the game is slowed or paused.
    wait = engine::tween::DelayedCall(kCloseDelay, [this] { ShowButtonWith(kClose); }, true);
}

void IAPWaitWindow::OnPreClose() { StopWait(); }

void IAPWaitWindow::InitMsg() {
    Send::RegisterMsg(SendType::PurchaseSuccess, Handler(this, &IAPWaitWindow::OnPurchaseSuccess));
    Send::RegisterMsg(SendType::PurchaseFail, Handler(this, &IAPWaitWindow::OnPurchaseFail));
    Send::RegisterMsg(SendType::PurchasePending, Handler(this, &IAPWaitWindow::OnPurchasePending));
    Send::RegisterMsg(SendType::PurchaseRestoreResult, Handler(this, &IAPWaitWindow::OnRestoreResult));
}

void IAPWaitWindow::ClearMsg() {
    // Mirrors InitMsg pair by pair; a message added there needs its line here too.
    Send::UnregisterMsg(SendType::PurchaseSuccess, Handler(this, &IAPWaitWindow::OnPurchaseSuccess));
    Send::UnregisterMsg(SendType::PurchaseFail, Handler(this, &IAPWaitWindow::OnPurchaseFail));
    Send::UnregisterMsg(SendType::PurchasePending, Handler(this, &IAPWaitWindow::OnPurchasePending));
    Send::UnregisterMsg(SendType::PurchaseRestoreResult, Handler(this, &IAPWaitWindow::OnRestoreResult));
}

void IAPWaitWindow::OnPurchaseSuccess(const framework::MsgArgs&) { Result(true); }

void IAPWaitWindow::OnPurchaseFail(const framework::MsgArgs&) { Result(false); }

void IAPWaitWindow::OnPurchasePending(const framework::MsgArgs&) {
    // isSuccess is left alone, so closing on a pending purchase reports false unless a success
    // came before it.
    SetDesc(kPending);
    ShowButton();
}

void IAPWaitWindow::OnRestoreResult(const framework::MsgArgs& args) {
    SetDesc(args.Bool(0) ? kRestoreSuccess : kRestoreFail);
    ShowButton();
}

void IAPWaitWindow::Result(bool ok) {
    isSuccess = ok;
    SetDesc(ok ? kSuccess : kFail);
    ShowButton();
}

void IAPWaitWindow::OnCloseClick() {
    // Taken first: the callback may open this window again for the next purchase.
    std::function<void(bool)> callback = std::move(successCallBack);
    // A moved-from std::function holds an unspecified value, so it is emptied explicitly to keep a
    // second click from calling it again.
    successCallBack = nullptr;
    if (callback) callback(isSuccess);
    framework::SoundMgr::Instance().PlaySound("Click");
    CloseWindow();
}

void IAPWaitWindow::SetDesc(std::string_view key) {
    if (txtDesc) framework::Util::SetText(txtDesc, key);
}

void IAPWaitWindow::ShowButton() {
    // Stopped first, or the timer would later relabel the "OK" button as "Close".
    StopWait();
    ShowButtonWith(kOk);
}

void IAPWaitWindow::ShowButtonWith(std::string_view key) {
    if (txtBtn) framework::Util::SetText(txtBtn, key);
    if (btnClose) btnClose->node().SetActive(true);
}

void IAPWaitWindow::StopWait() {
    if (wait) wait.Kill();
    wait = {};
}

}  // namespace monetisation
