// The save's stored texts: doubles in the general form, 64-bit numbers, dates, the JSON lists
// and maps, and the balances the currency manager reads at start-up. A save is outside text: a
// person may edit save.db, an older build may have written it. Each reader also has to agree
// with its writer where the writer's text is read back.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/DateTime.h"
#include "framework/save/DecimalDigits.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveText.h"

namespace {

using namespace framework;

void CheckSaveTextFuzz(bool holds) {
    if (!holds) std::abort();
}

void ReadSaveFuzzDouble(std::string_view text) {
    const std::optional<double> value = ParseGeneralDouble(text);
    if (!value || std::isnan(*value)) return;
    const std::string written = FormatGeneralDouble(*value);
    const std::optional<double> back = ParseGeneralDouble(written);
    CheckSaveTextFuzz(back.has_value());
    // 15 significant digits always survive a trip through a normal double.
    if (std::isfinite(*back) && std::fabs(*back) >= DBL_MIN) CheckSaveTextFuzz(FormatGeneralDouble(*back) == written);
    if (std::isfinite(*value)) {
        CheckSaveTextFuzz(ParseGeneralDouble(FormatWholeNumber(*value)).has_value());
        for (int significant : {1, 7, 15, 17}) (void)DecimalDigits::Of(*value, significant);
    } else {
        CheckSaveTextFuzz(!NonFiniteText(*value).empty());
    }
}

void ReadSaveFuzzWhole(std::string_view text) {
    if (const std::optional<int64_t> value = ParseInt64(text)) {
        CheckSaveTextFuzz(ParseInt64(std::to_string(*value)) == value);
    }
}

void ReadSaveFuzzDate(std::string_view text) {
    const std::optional<DateTime> date = DateTime::Parse(text);
    if (!date) return;
    CheckSaveTextFuzz(date->IsValid());
    CheckSaveTextFuzz(DateTime::Parse(date->ToText()) == date);
    CheckSaveTextFuzz(DateTime::FromWallSeconds(date->WallSeconds()) == *date);
    (void)date->AddDays(1);
}

// The same text under every kind of stored value the game reads.
void ReadSaveFuzzStore(std::string_view text) {
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    store.SetString("FuzzKey", text);
    (void)LocalSave::GetList<int>("FuzzKey");
    (void)LocalSave::GetList<std::string>("FuzzKey");
    (void)LocalSave::GetMap<int, int>("FuzzKey");
    (void)LocalSave::GetMap<int, std::string>("FuzzKey");
    (void)LocalSave::GetMap<std::string, int>("FuzzKey");
    (void)LocalSave::GetMap<std::string, std::string>("FuzzKey");
    (void)LocalSave::GetDouble("FuzzKey");
    (void)LocalSave::GetLong("FuzzKey");
    (void)LocalSave::GetDateTime("FuzzKey");

    store.SetString(CurrencyMgr::GOLD_KEY, text);
    store.SetString(CurrencyMgr::DIAMOND_KEY, text);
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.Init();
    const double gold = currency.Gold();
    CheckSaveTextFuzz(!std::isnan(gold) && gold >= -DBL_MAX && gold <= CurrencyMgr::GOLD_MAX);
    CheckSaveTextFuzz(std::isfinite(currency.Diamond()) && currency.Diamond() == std::floor(currency.Diamond()));
}

bool PrepareSaveTextFuzz() {
    engine::Log::Instance().ClearSinks();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareSaveTextFuzz();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadSaveFuzzDouble(text);
    ReadSaveFuzzWhole(text);
    ReadSaveFuzzDate(text);
    ReadSaveFuzzStore(text);
    return 0;
}
