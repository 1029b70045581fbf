#pragma once

#include "engine/Singleton.h"
#include "framework/flow/BattleState.h"

namespace framework {

// Gates the managers' frame steps. The state becomes Game on the first switch to Main and stays
// there, so the city also runs behind later loading screens.
class BattleMgr : public engine::Singleton<BattleMgr> {
public:
    BattleState state = BattleState::Wait;

    // Tells the player and the whole-game reset that play begins, then runs the city.
    void StartBattle();

    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
};

}  // namespace framework
