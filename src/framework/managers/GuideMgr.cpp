/*
 * Mirrors three tutorial flags between memory and the save. The click and drag flags are set by
 * bus messages, the upgrade flag by a direct call to its setter; each setter writes the member and
 * the save together. Init and Clear must be paired, since Clear removes the handlers.
 */
#include "framework/managers/GuideMgr.h"

#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"

namespace framework {

void GuideMgr::Init() {
    m_guideClick = LocalSave::GetBool(GUIDE_CLICK_KEY, false);
    m_guideDrag = LocalSave::GetBool(GUIDE_DRAG_KEY, false);
    m_guideUpgradeTornado = LocalSave::GetBool(GUIDE_UPGRADE_TORNADO_KEY, false);
    // Listening starts after loading, so a stored false cannot overwrite a hint completed by a
    // message.
    InitMsg();
}

void GuideMgr::SetGuideClick(bool value) {
    m_guideClick = value;
    LocalSave::SetBool(GUIDE_CLICK_KEY, value);
}

void GuideMgr::SetGuideDrag(bool value) {
    m_guideDrag = value;
    LocalSave::SetBool(GUIDE_DRAG_KEY, value);
}

void GuideMgr::SetGuideUpgradeTornado(bool value) {
    m_guideUpgradeTornado = value;
    LocalSave::SetBool(GUIDE_UPGRADE_TORNADO_KEY, value);
}

void GuideMgr::InitMsg() {
    Send::RegisterMsg(SendType::GuideClick, Handler(this, &GuideMgr::OnGuideClick));
    Send::RegisterMsg(SendType::GuideDrag, Handler(this, &GuideMgr::OnGuideDrag));
}

void GuideMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::GuideClick, Handler(this, &GuideMgr::OnGuideClick));
    Send::UnregisterMsg(SendType::GuideDrag, Handler(this, &GuideMgr::OnGuideDrag));
}

void GuideMgr::OnGuideClick(const MsgArgs&) { SetGuideClick(true); }

void GuideMgr::OnGuideDrag(const MsgArgs&) { SetGuideDrag(true); }

}  // namespace framework
