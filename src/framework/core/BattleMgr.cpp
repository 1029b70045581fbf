#include "framework/core/BattleMgr.h"

#include "economy/ResetWorldMgr.h"

namespace framework {

void BattleMgr::StartBattle() {
    // PlayerMgr::Instance().StartBattle() comes first here once that manager exists.
    economy::ResetWorldMgr::Instance().StartBattle();
    state = BattleState::Game;
}

}  // namespace framework
