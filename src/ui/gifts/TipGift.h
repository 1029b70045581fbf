#pragma once

#include <vector>

#include "framework/data/TableEnums.h"
#include "ui/gifts/TipGiftInfo.h"
#include "ui/gifts/TipGroup.h"

namespace ui {

// Times the gifts: a random gift 130 s into the play, then a draw every 120 s that offers one
// half of the time, and the treasure every 180 s; both timers stand at 0 while the group is full.
//
// A gift is counted when it is offered and stays counted until its window closes. The offer is
// announced with ShowTip, which only the open main window hears; a gift offered while it is
// closed (a world loading, the mini-game) waits in the unshown list until the gift column takes
// it, so no gift keeps a place without a button to free it.
class TipGift : public TipGroup {
public:
    static constexpr float kBaseGiftTime = 120.0f;
    static constexpr float kFirstGiftDelay = 10.0f;
    static constexpr float kBaseGoldTime = 180.0f;
    static constexpr float kLaterGiftChance = 0.5f;

    // Builds one gift per table row (InitDic) and starts the timers.
    void Init() { InitDic(); }
    void InitDic();
    // Forgets every gift and count; the timers start afresh at the next Init.
    void Clear();

    // The frame step: dt is scaled game time.
    void m_Update(float dt);
    // Counts gifts in (+1) or out (-1); a full group stops both timers at 0.
    void ChangeShowCount(int n);
    // The first gift of the table of that kind, whether it is in use or not; nullptr when none.
    TipGiftInfo* GetGiftTip(framework::TipGiftType type) const;
    void RandomTip();
    void RandomGold();

    // Takes one announced gift off the unshown list; false when it was not on it.
    bool TakeUnshown(const TipInfo* tip);
    // Every gift offered that no button shows yet, oldest first; the list is empty afterwards.
    std::vector<TipInfo*> TakeAllUnshown();
    size_t UnshownCount() const { return unshown_.size(); }

    float curTime = 0;
    float giftTime = 0;
    float baseGiftTime = kBaseGiftTime;
    float curGoldTime = 0;
    float goldTime = 0;
    float baseGoldTime = kBaseGoldTime;
    bool firstGift = true;

private:
    void Offer(TipGiftInfo* tip);

    std::vector<TipInfo*> unshown_;
};

}  // namespace ui
