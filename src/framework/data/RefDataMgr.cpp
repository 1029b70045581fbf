#include "framework/data/RefDataMgr.h"

#include <memory>
#include <optional>
#include <string>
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
    size_t (*load)(std::string_view text);  // the records the table holds afterwards
};

template <class Record>
TableLoader LoaderOf() {
    return {Record::TableName(), [](std::string_view text) {
                D2TableMgr::LoadByTable<Record>(text);
                return Record::cacheMap().size();
            }};
}

// Counts the errors written while one table loads: the parser names faulty lines one by one,
// and the table's path is then named once beside them.
class RefDataErrorCount final : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view /*message*/) override {
        if (level == engine::LogLevel::Error) ++errors;
    }
    size_t errors = 0;
};

// Loads the text and names the table's file when it gave faults or nothing at all, so a damaged
// table is found by its path; the game goes on with the rows that were read.
void LoadAndReport(const TableLoader& loader, std::string_view text) {
    const auto counter = std::make_shared<RefDataErrorCount>();
    engine::Log& log = engine::Log::Instance();
    log.AddSink(counter);
    const size_t rows = loader.load(text);
    log.RemoveSink(counter);
    if (counter->errors == 0 && rows > 0) return;
    engine::Log::Error("RefDataMgr: refdata/" + loader.name + " is damaged (" + std::to_string(counter->errors) +
                       " errors); the game goes on with its " + std::to_string(rows) + " rows");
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
        // A missing table is logged by the loader and read as an empty one.
        if (text) {
            LoadAndReport(*loader, *text);
        } else {
            loader->load(std::string_view());
        }
        --pendings_;
    });
}

}  // namespace framework
