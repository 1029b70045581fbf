// Data tables: the tab-separated table parser, its rows, the cell readers and every record
// class's reading of a row. The first byte chooses the record class (or the plain cell readers),
// the rest is the table text.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "framework/data/CellText.h"
#include "framework/data/D2TableMgr.h"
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
#include "framework/data/TableParser.h"

namespace {

using namespace framework;

// Loads the text into a record class's cache, from empty, and reads every stored record back.
template <class Record>
void LoadTableFuzzInput(std::string_view text) {
    RefCache<Record>::Reset();
    D2TableMgr::LoadByTable<Record>(text);
    for (const auto& entry : Record::cacheMap()) (void)entry;
    RefCache<Record>::Reset();
}

using TableFuzzLoader = void (*)(std::string_view);

// In the order of the record classes the game knows; the corpus files' first bytes follow it.
constexpr std::array<TableFuzzLoader, 16> kTableFuzzLoaders = {
    &LoadTableFuzzInput<RefShop>,     &LoadTableFuzzInput<RefUnits>,       &LoadTableFuzzInput<RefFloor>,
    &LoadTableFuzzInput<RefBoss>,     &LoadTableFuzzInput<RefMiniGame>,    &LoadTableFuzzInput<RefWorld>,
    &LoadTableFuzzInput<RefSpin>,     &LoadTableFuzzInput<RefTipGift>,     &LoadTableFuzzInput<RefUpgrade>,
    &LoadTableFuzzInput<RefProduct>,  &LoadTableFuzzInput<RefLanguage>,    &LoadTableFuzzInput<RefTornadoGame>,
    &LoadTableFuzzInput<RefWindTrail>, &LoadTableFuzzInput<RefVedio>,      &LoadTableFuzzInput<RefSign>,
    &LoadTableFuzzInput<RefTask>,
};

void CheckTableFuzz(bool holds) {
    if (!holds) std::abort();
}

// The cell readers on their own: each line of the text is one cell.
void ReadTableFuzzCells(std::string_view text) {
    for (std::string_view cell : tabletext::SplitCells(text, '\n')) {
        if (const auto whole = tabletext::ParseInt32(cell)) {
            CheckTableFuzz(tabletext::ParseInt32(std::to_string(*whole)) == whole);
        }
        if (const auto wide = tabletext::ParseInt64(cell)) {
            CheckTableFuzz(tabletext::ParseInt64(std::to_string(*wide)) == wide);
        }
        if (const auto number = tabletext::ParseFloat(cell)) CheckTableFuzz(std::isfinite(*number));
        if (const auto number = tabletext::ParseDouble(cell)) CheckTableFuzz(std::isfinite(*number));
        (void)tabletext::ParseBool(cell);
        (void)tabletext::IsBlank(cell);
        (void)tabletext::SplitNonEmpty(cell, ';');
        (void)RefBase::GetList<int32_t>(cell, ';');
        (void)RefBase::GetList<int64_t>(cell, ';');
        (void)RefBase::GetList<float>(cell, ';');
        (void)RefBase::GetList<double>(cell, ';');
        (void)RefBase::GetList<bool>(cell, ';');
        (void)RefBase::GetList<std::string>(cell, ';');
        (void)RefBase::GetList<RewardType>(cell, ';');
        (void)RefBase::ParseValue<ProfitType>(cell);
    }
    // The bare parser with a title of any length.
    const ParsedTable table = ParseTable("fuzz", text, 1, 2);
    for (const auto& [key, row] : table.rows) {
        CheckTableFuzz(table.Find(key) != nullptr);
        for (const std::string& column : row.ColumnNames()) (void)row.Find(column);
    }
}

bool PrepareTableFuzz() {
    engine::Log::Instance().ClearSinks();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareTableFuzz();
    (void)ready;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t choice = data[0] % (kTableFuzzLoaders.size() + 1);
    if (choice < kTableFuzzLoaders.size()) {
        kTableFuzzLoaders[choice](text);
    } else {
        ReadTableFuzzCells(text);
    }
    return 0;
}
