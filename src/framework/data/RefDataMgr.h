#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "engine/Singleton.h"

namespace framework {

// Loads the data tables at start-up. A missing table is logged and stays empty; start-up goes
// on regardless.
//
//     RefDataMgr::Instance().InitBasic();                                  // before anything reads a table
//     co_await engine::WaitRoutine{runner.Start(RefDataMgr::Instance().Init())};
class RefDataMgr : public engine::Singleton<RefDataMgr> {
public:
    // What InitBasic loads, in order.
    static constexpr std::array<std::string_view, 11> kBasicTables = {
        "shop", "units", "floor", "world", "spin", "tipgift", "upgrade", "product", "language", "tornadogame", "windtrail",
    };
    // What Init loads again, in order, one table per frame.
    static constexpr std::array<std::string_view, 13> kInitTables = {
        "shop", "units", "floor", "boss", "minigame", "world", "spin", "tipgift", "upgrade", "product", "language",
        "tornadogame", "windtrail",
    };

    // Loads the basic tables at once.
    void InitBasic();
    // A routine that loads the Init tables, each in a routine of its own that lasts at least a
    // frame; reading a table again overwrites its records key by key.
    engine::Routine Init();

    // Loads one table by its name ("units") into its record class now.
    void LoadTable(std::string_view tableName);
    // Loads requested and not yet stored.
    int Pendings() const { return pendings_; }

private:
    static engine::Routine InitRoutine();
    static engine::Routine LoadTableRoutine(std::string tableName);

    int pendings_ = 0;
};

}  // namespace framework
