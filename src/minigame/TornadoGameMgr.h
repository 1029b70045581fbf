#pragma once

#include <string_view>
#include <vector>

#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"
#include "minigame/TornadoGameInfo.h"

namespace minigame {

// The mini-game's model: the stars earned in the city by floor upgrades that pay for a game, the
// number of games started (both stored), the three games offered at a time and the two-minute
// reminder that a game is waiting.
class TornadoGameMgr : public framework::Singleton<TornadoGameMgr> {
public:
    static constexpr std::string_view STAR_KEY = "MINIGAME_STAR";
    static constexpr std::string_view COUNT_KEY = "MINIGAME_COUNT";
    static constexpr int MAX_STAR = 5;
    // In the first world the game's button shows from this many unlocked floors...
    static constexpr int SHOW_GAMEBTN_LEVEL = 3;
    // ...and stars are earned from this many.
    static constexpr int START_GAME_LEVEL = 5;
    static constexpr float GAME_INTERVALTIME = 120;
    static constexpr int kFirstWorldID = 1000;
    static constexpr int kOfferCount = 3;

    TornadoGameMgr() = default;
    ~TornadoGameMgr();
    TornadoGameMgr(const TornadoGameMgr&) = delete;
    TornadoGameMgr& operator=(const TornadoGameMgr&) = delete;

    // Listens, reads the stored stars and games, and builds one entry per mini-game row.
    void Init();
    void Update(float dt);

    int Star() const { return m_Star; }
    void SetStar(int value);
    int Count() const { return m_Count; }
    void SetCount(int value);
    // Stars the next game costs: two for the first, one more for each game after, at most five.
    int NeedStar() const;
    bool HasEnoughStar() const { return m_Star >= NeedStar(); }

    // The three games for the selection window; with few floors unlocked the middle one is the
    // next game to unlock.
    std::vector<TornadoGameInfo*> GetMiniGameInfos();
    void ShowMiniGame();

    const std::vector<TornadoGameInfo>& Infos() const { return infos; }
    const TornadoGameInfo* CurInfo() const { return curInfo; }
    int UnlockFloorCount() const { return unlockFloorCount; }
    bool CanShowMiniGame() const { return canShowMiniGame; }
    bool IsShowMiniGame() const { return isShowMiniGame; }
    // Seconds until the reminder fires.
    float RemainTime() const { return GAME_INTERVALTIME - curTime; }

private:
    void RefreshUnlockFloorCount();
    void BuildInfos();
    void Listen(bool on);
    bool WasOffered(const TornadoGameInfo* info) const;
    void Offer(std::vector<TornadoGameInfo*>& result, std::vector<TornadoGameInfo*>& pool, bool nextLevel);
    void OfferFromAll(std::vector<TornadoGameInfo*>& result);
    void OfferByUnlock(std::vector<TornadoGameInfo*>& result);

    void OnWorldChange(const framework::MsgArgs& args);
    void OnFloorUnlock(const framework::MsgArgs& args);
    void OnSetShowMiniGame(const framework::MsgArgs& args);
    void OnEnterTornadoGame(const framework::MsgArgs& args);
    void OnTryAddStar(const framework::MsgArgs& args);
    void OnResetWorldLevelChange(const framework::MsgArgs& args);

    int m_Star = 0;
    int m_Count = 0;
    // Reserved once: the offers point into it.
    std::vector<TornadoGameInfo> infos;
    std::vector<TornadoGameInfo*> preUsedInfos;
    const TornadoGameInfo* curInfo = nullptr;
    float curTime = 0;
    float intervalTime = 0;
    int unlockFloorCount = 0;
    bool canShowMiniGame = false;
    bool isShowMiniGame = false;
    bool listening = false;
};

}  // namespace minigame
