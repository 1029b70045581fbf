/*
 * Offers gifts on two independent timers, one for random gifts and one for the treasure. m_Update
 * advances them while fewer than maxShowCount gifts are counted, and a timer that runs out leads
 * through RandomTip or RandomGold to Offer. Offer counts the gift, lists it as unshown and
 * announces it; the list entry stays until TakeUnshown or TakeAllUnshown removes it.
 */
#include "ui/gifts/TipGift.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "framework/bus/Send.h"
#include "framework/data/RefTipGift.h"
#include "framework/tools/ToolMgr.h"

namespace ui {

void TipGift::InitDic() {
    Clear();
    for (const auto& entry : framework::RefTipGift::cacheMap()) {
        infoList.push_back(std::make_unique<TipGiftInfo>(this, entry.value));
    }
    // With the default times the first wait is 120 + 10 = 130 seconds; m_Update sets it back to
    // 120 once it has run out.
    giftTime = baseGiftTime + kFirstGiftDelay;
    goldTime = baseGoldTime;
}

void TipGift::Clear() {
    infoList.clear();
    // The unshown list holds plain pointers to gifts owned by infoList, so the two must be emptied
    // together.
    unshown_.clear();
    curShowCount = 0;
    curTime = 0;
    curGoldTime = 0;
    firstGift = true;
}

void TipGift::m_Update(float dt) {
    if (curShowCount < maxShowCount) {
        curTime += dt;
        if (curTime >= giftTime) {
            // Starts from 0 and drops any time beyond the limit, so one long frame yields at most
            // one random gift.
            curTime = 0;
            giftTime = baseGiftTime;
            RandomTip();
        }
        // The random gift may just have filled the group, which stops this timer too.
        if (curShowCount < maxShowCount) {
            curGoldTime += dt;
            if (curGoldTime >= goldTime) {
                curGoldTime = 0;
                RandomGold();
            }
        }
    }
    // Runs even while the group is full and both timers stand still.
    UpdateInfos();
}

void TipGift::ChangeShowCount(int n) {
    curShowCount += n;
    if (curShowCount < 0) {
        // A gift freed twice would otherwise let more than two gifts wait.
        engine::Log::Error("tip show count below zero");
        curShowCount = 0;
    }
    if (curShowCount >= maxShowCount) {
        curTime = 0;
        curGoldTime = 0;
    }
}

TipGiftInfo* TipGift::GetGiftTip(framework::TipGiftType type) const {
    for (const std::unique_ptr<TipInfo>& info : infoList) {
        auto* gift = dynamic_cast<TipGiftInfo*>(info.get());
        if (gift && gift->GiftType() == type) return gift;
    }
    return nullptr;
}

void TipGift::RandomTip() {
    // The first draw has chance 1, so any r from 0 to 1 gives Cash. Later, r = 0.3 gives Cash and
    // r = 0.7 gives None, which offers nothing unless the table has a gift of that kind.
    const float chance = firstGift ? 1.0f : kLaterGiftChance;
    const float r = framework::ToolMgr::GetRandomFloat(0.0f, 1.0f);
    const framework::TipGiftType type = r <= chance ? framework::TipGiftType::Cash : framework::TipGiftType::None;
    TipGiftInfo* tip = GetGiftTip(type);
    if (!tip) return;
    // Reached only when a gift was found, so a failed first draw keeps its full chance.
    firstGift = false;
    Offer(tip);
}

void TipGift::RandomGold() {
    goldTime = baseGoldTime;
    if (TipGiftInfo* tip = GetGiftTip(framework::TipGiftType::GoldProduct)) Offer(tip);
}

void TipGift::Offer(TipGiftInfo* tip) {
    // Counted and listed before the message goes out, so whoever handles ShowTip can already take
    // the gift off the list.
    ChangeShowCount(1);
    unshown_.push_back(tip);
    framework::Send::SendMsg(framework::SendType::ShowTip, static_cast<TipInfo*>(tip));
}

bool TipGift::TakeUnshown(const TipInfo* tip) {
    const auto it = std::find(unshown_.begin(), unshown_.end(), tip);
    if (it == unshown_.end()) return false;
    unshown_.erase(it);
    return true;
}

std::vector<TipInfo*> TipGift::TakeAllUnshown() {
    std::vector<TipInfo*> taken;
    // The swap hands over the whole list and leaves the member empty in one step.
    taken.swap(unshown_);
    return taken;
}

}  // namespace ui
