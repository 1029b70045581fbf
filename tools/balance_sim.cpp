// The economy's balance check: a greedy player (tools/greedy_player.h) over the data tables.
//
//     balance_sim [ASSET_DIR]
//
// It prints the minutes of play at which each floor of worlds 1000 to 1002 was bought (counted
// from entering the world) and the minutes spent in each world.

#include <cstdio>
#include <memory>

#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "framework/data/RefDataMgr.h"
#include "greedy_player.h"

int main(int argc, char** argv) {
    engine::Log::Instance().ClearSinks();
    engine::Log::Instance().AddSink(std::make_shared<engine::StderrLogSink>(engine::LogLevel::Error));
    if (argc > 1) engine::Resources::Instance().SetRoot(argv[1]);
    for (const char* table : {"floor", "product", "world", "upgrade", "language"}) {
        framework::RefDataMgr::Instance().LoadTable(table);
    }
    economy::UpgradeMgr::Instance().Init();
    economy::WorldMgr& worlds = economy::WorldMgr::Instance();
    worlds.Init();
    if (!worlds.GetCurrentWorldInfo()) {
        std::fprintf(stderr, "balance_sim: no world %d in the tables\n", worlds.currentWorldID());
        return 1;
    }
    balance::GreedyPlayer player;
    player.Run();
    player.Print(stdout);
    return 0;
}
