/*
 * Switches a video button's badge between its advert look and a countdown text, depending on
 * whether NotAdsMgr reports the day's videos of its type as used up. Refresh does the switching
 * and can be called by the owner, by OnEnable or by either bus message. The messages are heard
 * only while the badge is enabled, so OnEnable refreshes to catch up on what it missed.
 */
#include "monetisation/RewardPlusBtnProxy.h"

#include <string>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/TimeMgr.h"
#include "monetisation/NotAdsMgr.h"

namespace monetisation {

using framework::Send;
using framework::SendType;

engine::Node* RewardPlusBtnProxy::FindPart(std::string_view name) const {
    engine::Node* part = node().Find(name);
    if (!part) engine::Log::Error(std::string(kMissingChild) + node().Name());
    return part;
}

// Also from Refresh, so a badge refreshed by its window before it woke still finds its parts.
void RewardPlusBtnProxy::Bind() {
    if (bound) return;
    // Set before the lookups, so a missing child is logged once and not searched for on every
    // refresh.
    bound = true;
    imgAD = FindPart("icon");
    txtDes = FindPart("txtCount");
    txtDes_2 = FindPart("txtCount (1)");
    txtTime = FindPart("txtTime");
}

void RewardPlusBtnProxy::Awake() { Bind(); }

void RewardPlusBtnProxy::OnEnable() {
    Send::RegisterMsg(SendType::RewadPlusCountChange, framework::Handler(this, &RewardPlusBtnProxy::OnRewadPlusCountChange));
    Send::RegisterMsg(SendType::RefreshRewardPlusTime, framework::Handler(this, &RewardPlusBtnProxy::OnRefreshRewardPlusTime));
    Refresh(framework::TimeMgr::Instance().GetNexDayIntervalDes());
}

void RewardPlusBtnProxy::OnDisable() {
    Send::UnregisterMsg(SendType::RewadPlusCountChange, framework::Handler(this, &RewardPlusBtnProxy::OnRewadPlusCountChange));
    Send::UnregisterMsg(SendType::RefreshRewardPlusTime, framework::Handler(this, &RewardPlusBtnProxy::OnRefreshRewardPlusTime));
}

void RewardPlusBtnProxy::OnDestroy() { Send::UnregisterAllOf(this); }

void RewardPlusBtnProxy::Refresh(std::string_view text) {
    Bind();
    const bool exhausted = NotAdsMgr::Instance().IsMaxRewardPlusCount(type);
    // Each part may be null when the template lacks it; the rest still switch.
    for (engine::Node* part : {imgAD, txtDes, txtDes_2}) {
        if (part) part->SetActive(!exhausted);
    }
    if (!txtTime) return;
    txtTime->SetActive(exhausted);
    if (!exhausted) return;
    if (auto* label = txtTime->GetComponent<engine::ui::Text>()) label->text = std::string(text);
}

// After the daily reset the count is 0, below the limit, so Refresh returns before it reads the
// text.
void RewardPlusBtnProxy::OnRewadPlusCountChange(const framework::MsgArgs& /*args*/) { Refresh({}); }

void RewardPlusBtnProxy::OnRefreshRewardPlusTime(const framework::MsgArgs& args) { Refresh(args.Text(0)); }

}  // namespace monetisation
