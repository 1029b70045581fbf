#pragma once

#include "framework/core/Singleton.h"
#include "ui/gifts/TipGift.h"

namespace ui {

// Times the gifts offered in the city's left column. Nothing is stored: the timers, the counts
// and the first gift's certainty start afresh with every launch.
class TipMgr : public framework::Singleton<TipMgr> {
public:
    // Start-up: one gift per row of the gift table.
    void Init() { tipGift.Init(); }
    void Clear() { tipGift.Clear(); }
    // The city's frame step; the gifts are timed only once the current world has a bought floor.
    void Update(float dt);

    TipGift tipGift;
};

}  // namespace ui
