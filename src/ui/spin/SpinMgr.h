#pragma once

#include <string_view>
#include <vector>

#include "framework/core/SingletonMonoBehavior.h"
#include "ui/spin/SpinInfo.h"

namespace ui {

// The spin wheel's segments, one per row of the spin table in table order, and its weighted
// draw. A scene singleton: it lives on a node of its own named "SpinMgr".
class SpinMgr : public framework::SingletonMonoBehavior<SpinMgr> {
public:
    static constexpr std::string_view kName = "SpinMgr";

    // Reads the spin table (InitDic).
    void Init() { InitDic(); }
    void Clear();

    // The Index of the row drawn by weight; 0, logged, when nothing can be drawn.
    int GetSpinIndex() const;
    // The first segment whose row has `index`; nullptr when none has.
    const SpinInfo* GetSpinInfo(int index) const;
    // Some row has a weight above 0, so a spin can pay.
    bool CanDraw() const { return totalProbability > 0; }

    // The Index of the row a draw of r (1 .. totalProbability) lands on; 0 outside that range.
    int IndexAt(int r) const;

    const std::vector<SpinInfo>& InfoList() const { return infoList; }
    int TotalProbability() const { return totalProbability; }

private:
    void InitDic();

    std::vector<SpinInfo> infoList;
    int totalProbability = 0;
};

}  // namespace ui
