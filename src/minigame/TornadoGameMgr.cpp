/*
 * Keeps the star balance and the number of started games in step with local storage, draws the
 * cards on offer and times the reminder. Init loads the stored numbers and builds infos; from then
 * on bus messages change the state, while Update counts as long as canShowMiniGame is set. Offers
 * and preUsedInfos point into infos, so a new Init invalidates cards handed out earlier.
 * unlockFloorCount is a cached value, refreshed before offers are drawn or a star is granted.
 */
#include "minigame/TornadoGameMgr.h"

#include <algorithm>
#include <optional>

#include "economy/WorldMgr.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/save/LocalSave.h"
#include "framework/tools/ToolMgr.h"

namespace minigame {

using framework::Handler;
using framework::Send;
using framework::SendType;

TornadoGameMgr::~TornadoGameMgr() {
    // At shutdown the bus may already be gone, and then there is nothing left to unregister from.
    if (listening && Send::Exists()) Listen(false);
}

void TornadoGameMgr::Init() {
    // A repeated Init reloads everything but does not register the handlers twice.
    if (!listening) Listen(true);
    m_Star = framework::LocalSave::GetInt(STAR_KEY, 0);
    m_Count = framework::LocalSave::GetInt(COUNT_KEY, 0);
    RefreshUnlockFloorCount();
    canShowMiniGame = unlockFloorCount > 0;
    BuildInfos();
}

void TornadoGameMgr::Listen(bool on) {
    // One list serves both directions, so a message added here is also removed again.
    auto change = on ? &Send::RegisterMsg : &Send::UnregisterMsg;
    change(SendType::WorldChange, Handler(this, &TornadoGameMgr::OnWorldChange));
    change(SendType::OnFloorUnlock, Handler(this, &TornadoGameMgr::OnFloorUnlock));
    change(SendType::SetShowMiniGame, Handler(this, &TornadoGameMgr::OnSetShowMiniGame));
    change(SendType::EnterTornadoGame, Handler(this, &TornadoGameMgr::OnEnterTornadoGame));
    change(SendType::TryAddStar, Handler(this, &TornadoGameMgr::OnTryAddStar));
    // Sent only by the whole-game reset, which takes the stars with everything else.
    change(SendType::ResetWorldLevelChange, Handler(this, &TornadoGameMgr::OnResetWorldLevelChange));
    listening = on;
}

void TornadoGameMgr::BuildInfos() {
    // The pointers into infos are dropped before the entries they refer to. Each new entry points
    // at its table row, so the table has to stay in place as long as infos does.
    curInfo = nullptr;
    preUsedInfos.clear();
    infos.clear();
    const auto& rows = framework::RefTornadoGame::cacheMap();
    infos.reserve(rows.size());
    for (const auto& [index, row] : rows) infos.push_back(TornadoGameInfo{&row, false});
}

void TornadoGameMgr::RefreshUnlockFloorCount() { unlockFloorCount = economy::CurrentWorldUnlockedFloors(); }

void TornadoGameMgr::SetStar(int value) {
    m_Star = value;
    framework::LocalSave::SetInt(STAR_KEY, value);
}

void TornadoGameMgr::SetCount(int value) {
    m_Count = value;
    framework::LocalSave::SetInt(COUNT_KEY, value);
}

// The cap matches the limit in OnTryAddStar; a higher price could not be reached by earning stars.
int TornadoGameMgr::NeedStar() const { return std::min(m_Count + 2, MAX_STAR); }

// --- the reminder ---------------------------------------------------------------------------

void TornadoGameMgr::Update(float dt) {
    if (!canShowMiniGame) return;
    curTime += dt;
    intervalTime += dt;
    if (intervalTime >= 1) {
        // The excess over a second is dropped, so frames of 0.3 s send the tick every 1.2 s.
        // curTime keeps the exact sum, so the reminder itself does not drift.
        intervalTime = 0;
        Send::SendMsg(SendType::MiniGameCountDown);
    }
    if (curTime >= GAME_INTERVALTIME) ShowMiniGame();
}

void TornadoGameMgr::ShowMiniGame() {
    curTime = 0;
    intervalTime = 0;
    // Stops the countdown until a message sets the flag again. The state is complete before the
    // message goes out, so its receivers read the new values.
    canShowMiniGame = false;
    isShowMiniGame = true;
    Send::SendMsg(SendType::ShowMiniGame, true);
}

// --- the offers -----------------------------------------------------------------------------

std::vector<TornadoGameInfo*> TornadoGameMgr::GetMiniGameInfos() {
    RefreshUnlockFloorCount();
    std::vector<TornadoGameInfo*> result;
    if (infos.empty()) return result;
    if (unlockFloorCount > 8) {
        OfferFromAll(result);
    } else {
        OfferByUnlock(result);
    }
    // The next game to unlock, when there is one, is the middle card.
    if (result.size() >= 3) std::swap(result[1], result[2]);
    return result;
}

bool TornadoGameMgr::WasOffered(const TornadoGameInfo* info) const {
    return std::find(preUsedInfos.begin(), preUsedInfos.end(), info) != preUsedInfos.end();
}

// One uniformly drawn game of the pool moves to the offers; an empty pool offers nothing, so a
// table too small for three cards gives fewer.
void TornadoGameMgr::Offer(std::vector<TornadoGameInfo*>& result, std::vector<TornadoGameInfo*>& pool,
                           bool nextLevel) {
    // The drawn game leaves the pool, which keeps the cards of one round distinct.
    std::optional<TornadoGameInfo*> picked = framework::ToolMgr::RandomAndRemove(pool);
    if (!picked) return;
    (*picked)->isNextLevel = nextLevel;
    result.push_back(*picked);
    // The next game to unlock is not marked as used, so it can come up again in the following
    // round.
    if (!nextLevel) preUsedInfos.push_back(*picked);
}

void TornadoGameMgr::OfferFromAll(std::vector<TornadoGameInfo*>& result) {
    std::vector<TornadoGameInfo*> candidates;
    for (TornadoGameInfo& info : infos) {
        if (!WasOffered(&info)) candidates.push_back(&info);
    }
    // Two or fewer unused games cannot fill three cards, so the whole table comes back. With 10
    // games, three rounds use 9; the fourth finds one left and draws from all 10.
    if (candidates.size() <= 2) {
        candidates.clear();
        for (TornadoGameInfo& info : infos) candidates.push_back(&info);
        preUsedInfos.clear();
    }
    for (int i = 0; i < kOfferCount; ++i) Offer(result, candidates, false);
}

void TornadoGameMgr::OfferByUnlock(std::vector<TornadoGameInfo*>& result) {
    const int n = unlockFloorCount;
    // Takes the first row above the count, so the rows must come in rising UnlockFloor order for
    // it to be the nearest. With rows at 1, 2, 4 and 6 and three floors unlocked, unlock becomes
    // 4: the games at 1 and 2 are open and the one at 4 is next.
    int unlock = n;
    for (const TornadoGameInfo& info : infos) {
        if (info.refTornado->UnlockFloor > n) {
            unlock = info.refTornado->UnlockFloor;
            break;
        }
    }
    std::vector<TornadoGameInfo*> next;
    std::vector<TornadoGameInfo*> open;
    for (TornadoGameInfo& info : infos) {
        if (info.refTornado->UnlockFloor == unlock) next.push_back(&info);
        if (info.refTornado->UnlockFloor < unlock && !WasOffered(&info)) open.push_back(&info);
    }
    // Two cards are needed from this pool. A game still in it was not offered before, so adding
    // the used ones creates no duplicates.
    if (open.size() <= 1) {
        // Only games open at this count come back: after a move to a world with fewer
        // floors, a game offered earlier may be above the count again.
        for (TornadoGameInfo* used : preUsedInfos) {
            if (used->refTornado->UnlockFloor < unlock) open.push_back(used);
        }
        preUsedInfos.clear();
    }
    for (int i = 0; i < kOfferCount - 1; ++i) Offer(result, open, false);
    // Drawn last so that it lands at index 2, the place GetMiniGameInfos swaps into the middle.
    Offer(result, next, true);
}

// --- messages -------------------------------------------------------------------------------

void TornadoGameMgr::OnWorldChange(const framework::MsgArgs& /*args*/) { RefreshUnlockFloorCount(); }

void TornadoGameMgr::OnFloorUnlock(const framework::MsgArgs& args) {
    const economy::WorldInfo* world = economy::CurrentWorld();
    if (args.Int(0) == 1 && world && economy::WorldMgr::Instance().GetCurWorldID() == kFirstWorldID) {
        // curTime is left alone, so a countdown already under way is not set back.
        canShowMiniGame = true;
    }
}

void TornadoGameMgr::OnSetShowMiniGame(const framework::MsgArgs& /*args*/) {
    // After a reminder curTime is already 0, so a full GAME_INTERVALTIME starts here.
    canShowMiniGame = true;
    isShowMiniGame = false;
}

void TornadoGameMgr::OnEnterTornadoGame(const framework::MsgArgs& args) {
    curInfo = args.Object<TornadoGameInfo>(0);
    // The whole balance goes, not just the price, and the raised count makes the next game dearer
    // up to the cap. The UI message comes last so that it finds both new values.
    SetStar(0);
    SetCount(m_Count + 1);
    Send::SendMsg(SendType::RefreshTornadoUI);
}

void TornadoGameMgr::OnTryAddStar(const framework::MsgArgs& args) {
    RefreshUnlockFloorCount();
    // Only the first world has this threshold: four unlocked floors earn nothing there, five do.
    // In other worlds stars count from the start.
    if (economy::WorldMgr::Exists() && economy::WorldMgr::Instance().GetCurWorldID() == kFirstWorldID &&
        unlockFloorCount < START_GAME_LEVEL) {
        return;
    }
    // A full balance also sends no AddStar, so listeners hear only of stars really added.
    if (m_Star >= MAX_STAR) return;
    SetStar(m_Star + 1);
    Send::SendMsg(SendType::AddStar, args.Vector3(0));
}

// m_Count stays, and with it the price of the next game.
void TornadoGameMgr::OnResetWorldLevelChange(const framework::MsgArgs& /*args*/) { SetStar(0); }

}  // namespace minigame
