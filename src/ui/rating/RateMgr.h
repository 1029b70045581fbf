#pragma once

#include <map>

#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace ui {

// Asks the player for a rating when the first floor reaches its level. Nothing is stored: a
// player who answered is asked again after a world reset brings the floor there again.
class RateMgr : public framework::Singleton<RateMgr> {
public:
    static constexpr int kFirstFloor = 1;
    static constexpr int kAskLevel = 15;

    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();

    // Hands over to the platform's rating prompt.
    void ShowRate();

    const std::map<int, int>& FloorLvDic() const { return floorLvDic; }

private:
    void OnShowRate(const framework::MsgArgs& args);

    std::map<int, int> floorLvDic{{kFirstFloor, kAskLevel}};
};

}  // namespace ui
