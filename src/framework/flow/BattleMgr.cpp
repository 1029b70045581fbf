#include "framework/flow/BattleMgr.h"

#include "framework/flow/GamePlan.h"

namespace framework {

void BattleMgr::StartBattle() {
    // The player and the whole-game reset (ResetWorldMgr.StartBattle) live above the framework.
    Plan().OnStartBattle();
    state = BattleState::Game;
}

}  // namespace framework
