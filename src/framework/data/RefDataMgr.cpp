#include "framework/data/RefDataMgr.h"

#include <optional>
#include <vector>

#include "engine/Log.h"
#include "framework/data/D2TableMgr.h"
#include "framework/data/LocalAssetMgr.h"
#include "framework/data/RefBoss.h"
#include "framework/data/RefFloor.h"
#include "framework/data/RefLanguage.h"
#include "framework/data/RefMiniGame.h"
#include "framework/data/RefProduct.h"
#include "framework/data/RefShop.h"
#include "framework/data/RefSign.h"
#include "framework/data/RefSpin.h"
#include "framework/data/RefTask.h"
#include "framework/data/RefTipGift.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/data/RefUnits.h"
#include "framework/data/RefUpgrade.h"
#include "framework/data/RefVedio.h"
#include "framework/data/RefWindTrail.h"
#include "framework/data/RefWorld.h"

namespace framework {

namespace {
struct TableLoader {
    std::string name;
    void (*load)(std::string_view text);
};

template <class Record>
TableLoader LoaderOf() {
    return {Record::TableName(), [](std::string_view text) { D2TableMgr::LoadByTable<Record>(text); }};
}

// Every table the game knows, also those that nothing loads at start-up.
const std::vector<TableLoader>& Loaders() {
    static const std::vector<TableLoader> loaders = {
        LoaderOf<RefShop>(),     LoaderOf<RefUnits>(),    LoaderOf<RefFloor>(),       LoaderOf<RefBoss>(),
        LoaderOf<RefMiniGame>(), LoaderOf<RefWorld>(),    LoaderOf<RefSpin>(),        LoaderOf<RefTipGift>(),
        LoaderOf<RefUpgrade>(),  LoaderOf<RefProduct>(),  LoaderOf<RefLanguage>(),    LoaderOf<RefTornadoGame>(),
        LoaderOf<RefWindTrail>(), LoaderOf<RefVedio>(),   LoaderOf<RefSign>(),        LoaderOf<RefTask>(),
    };
    return loaders;
}

const TableLoader* FindLoader(std::string_view tableName) {
    for (const TableLoader& loader : Loaders()) {
        if (loader.name == tableName) return &loader;
    }
    return nullptr;
}
}  // namespace

void RefDataMgr::InitBasic() {
    for (std::string_view name : kBasicTables) LoadTable(name);
}

engine::Routine RefDataMgr::Init() { return InitRoutine(); }

// Static, reaching the manager through Instance() at every resume: the routine may outlive
// the object it was started from.
engine::Routine RefDataMgr::InitRoutine() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    for (std::string_view name : kInitTables) co_await LoadTableRoutine(std::string(name));
    engine::Log::Info("RefDataMgr Init End!!!");
}

engine::Routine RefDataMgr::LoadTableRoutine(std::string tableName) {
    Instance().LoadTable(tableName);
    do {
        co_await engine::WaitFrame{};
    } while (Instance().pendings_ > 0);
}

void RefDataMgr::LoadTable(std::string_view tableName) {
    engine::Log::Info("LoadTable:<" + std::string(tableName) + "> start ...");
    const TableLoader* loader = FindLoader(tableName);
    if (!loader) {
        engine::Log::Error("RefDataMgr: no record class reads the table " + std::string(tableName));
        return;
    }
    ++pendings_;
    LocalAssetMgr::Instance().Load_RefData(tableName, [this, loader](const std::optional<std::string>& text) {
        loader->load(text ? std::string_view(*text) : std::string_view());
        --pendings_;
    });
}

}  // namespace framework
