#include "framework/core/BattleMgr.h"

namespace framework {

void BattleMgr::StartBattle() {
    // PlayerMgr::Instance().StartBattle() and ResetWorldMgr::Instance().StartBattle() are called
    // here, in that order, once those managers exist.
    state = BattleState::Game;
}

}  // namespace framework
