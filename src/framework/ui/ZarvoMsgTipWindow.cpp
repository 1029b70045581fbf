/*
 * Shows a tip and times its closing. ShowTipArgs sets the title and then opens the window; Update
 * counts unscaled time up to closeTime, fires the close animation and starts CloseLater, which
 * closes the window after a delay. curTime and coDelay carry this state, and both opening and
 * closing cancel a pending delay.
 */
#include "framework/ui/ZarvoMsgTipWindow.h"

#include <utility>

#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/LangProxy.h"

namespace framework {

void ZarvoMsgTipWindow::RegisterType() {
    RegisterWindow<ZarvoMsgTipWindow>().Field("closeTime", &ZarvoMsgTipWindow::closeTime);
}

void ZarvoMsgTipWindow::ShowTipArgs(std::string_view titleStr, FormatArgs objs) {
    if (ZarvoMsgTipWindow* tip = Instance()) tip->SetTitle(titleStr, std::move(objs));
    // Also when the window could not be had, so the failure is reported where tips open.
    WindowMgr::Instance().OpenWindow<ZarvoMsgTipWindow>();
}

void ZarvoMsgTipWindow::InitCtrl() {
    txtTitle = FindCtrl<engine::ui::Text>("Root/imgBG/txtTitle");
    if (txtTitle) titleLang = txtTitle->node().GetOrAddComponent<LangProxy>();
    m_anim = FindCtrl<engine::Animator>("Root/imgBG");
    btnClose = FindCtrl<engine::ui::Button>("Root/btnClose");
}

void ZarvoMsgTipWindow::InitBtn() {
    if (btnClose) btnClose->AddListener([this] { OnCloseClick(); });
}

void ZarvoMsgTipWindow::OnPreOpen() { curTime = 0; }

void ZarvoMsgTipWindow::OnOpen() {
    if (m_anim) m_anim->Rebind();
    StopCloseRoutine();
}

void ZarvoMsgTipWindow::OnClose() {
    StopCloseRoutine();
    BaseWindowWrapper::OnClose();
}

void ZarvoMsgTipWindow::Update(float /*dt*/) {
    if (!HasOpen()) return;
    curTime += engine::Time::Instance().UnscaledDeltaTime();
    // With closeTime at 1.5 and kCloseDelay at 0.5, an untouched tip starts closing after about
    // 1.5 seconds and closes at about 2.
    if (curTime < closeTime) return;
    curTime = 0;
    if (m_anim) m_anim->SetTrigger(kCloseTrigger);
    StopCloseRoutine();
    coDelay = StartRoutine(CloseLater());
}

void ZarvoMsgTipWindow::SetTitle(std::string_view titleStr, FormatArgs objs) {
    if (titleLang) titleLang->SetData(titleStr, std::move(objs));
}

void ZarvoMsgTipWindow::OnCloseClick() {
    // Fills the timer so the next Update starts the usual closing. A click during the delay is
    // ignored, as it would start the delay over.
    if (!coDelay) curTime = closeTime;
}

void ZarvoMsgTipWindow::StopCloseRoutine() {
    if (coDelay) StopRoutine(coDelay);
    coDelay = {};
}

engine::Routine ZarvoMsgTipWindow::CloseLater() {
    co_await engine::WaitSecondsRealtime{kCloseDelay};
    // Cleared before closing, so StopCloseRoutine, called from OnClose, does not stop the routine
    // that is running.
    coDelay = {};
    CloseWindow();
}

}  // namespace framework
