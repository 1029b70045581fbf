/*
 * Builds the wheel's segments from the spin table and draws one by weight. InitDic fills the list
 * and the sum of weights together, and the draw picks a number up to that sum and walks the list
 * to find its row. Until InitDic has run, the sum is 0 and a draw yields 0.
 */
#include "ui/spin/SpinMgr.h"

#include <string>

#include "engine/Log.h"
#include "framework/data/RefSpin.h"
#include "framework/tools/ToolMgr.h"

namespace ui {

namespace {

bool SpinKnownReward(RewardType type) {
    return type == RewardType::Coin || type == RewardType::Item || type == RewardType::Diamond;
}

}  // namespace

void SpinMgr::Clear() {
    infoList.clear();
    totalProbability = 0;
}

// A row the wheel cannot pay is left off, and a negative weight counts as none, so one bad row
// never shifts the odds of the others.
void SpinMgr::InitDic() {
    Clear();
    for (const auto& entry : framework::RefSpin::cacheMap()) {
        const framework::RefSpin& row = entry.value;
        if (!SpinKnownReward(row.RewardType)) {
            engine::Log::Error("spin row " + std::to_string(row.Index) + " has an unknown RewardType " +
                               std::to_string(static_cast<int>(row.RewardType)) + "; skipped");
            continue;
        }
        if (row.Probability < 0) {
            engine::Log::Error("spin row " + std::to_string(row.Index) + " has a negative Probability " +
                               std::to_string(row.Probability) + "; it is never drawn");
        }
        // A row without weight still becomes a segment and takes its place on the wheel.
        infoList.emplace_back(row);
        if (row.Probability > 0) totalProbability += row.Probability;
    }
    if (totalProbability <= 0) engine::Log::Error("spin table has no row with a Probability above 0: a spin pays nothing");
}

int SpinMgr::GetSpinIndex() const {
    if (totalProbability <= 0) {
        engine::Log::Error("spin draw: no row can be drawn");
        return 0;
    }
    return IndexAt(framework::ToolMgr::RangeWithMax(1, totalProbability));
}

// Walks the running sum of the weights: with 10, 0 and 30, r = 10 lands on the first row, 11 to 40
// on the third, and 41 returns 0.
int SpinMgr::IndexAt(int r) const {
    int sum = 0;
    for (const SpinInfo& info : infoList) {
        if (info.refSpin.Probability <= 0) continue;
        sum += info.refSpin.Probability;
        if (r <= sum) return info.Index();
    }
    return 0;
}

// The pointer leads into infoList, so Clear or InitDic makes it invalid.
const SpinInfo* SpinMgr::GetSpinInfo(int index) const {
    for (const SpinInfo& info : infoList) {
        if (info.Index() == index) return &info;
    }
    return nullptr;
}

}  // namespace ui
