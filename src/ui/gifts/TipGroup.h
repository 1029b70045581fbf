#pragma once

#include <memory>
#include <vector>

#include "ui/gifts/TipInfo.h"

namespace ui {

// A family of tips and how many of them may wait at once (on screen as a button, or open in
// their window).
class TipGroup {
public:
    static constexpr int kMaxShowCount = 2;

    virtual ~TipGroup() = default;

    // Runs every tip's own frame step, in table order.
    void UpdateInfos() {
        for (const std::unique_ptr<TipInfo>& info : infoList) info->m_Update();
    }

    std::vector<std::unique_ptr<TipInfo>> infoList;
    int curShowCount = 0;
    int maxShowCount = kMaxShowCount;
};

}  // namespace ui
