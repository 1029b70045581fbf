/*
 * Typed reads and writes over the engine's key-value store. Ints, floats and flags go straight to
 * it; doubles, 64-bit numbers and dates are kept as text, and lists and maps as a JSON object in
 * text. Reading such text back can fail: the getter then logs the key and gives the caller's
 * default, nullopt or an empty container, and leaves the stored text as it was. The setters only
 * hand values to the store; SaveAll is what flushes it.
 */
#include "framework/save/LocalSave.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/save/SaveText.h"

namespace framework {

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

void ReportBadText(std::string_view key, std::string_view text, std::string_view kind) {
    engine::Log::Error("LocalSave: \"" + std::string(key) + "\" holds \"" + std::string(text) + "\", which is not " +
                       std::string(kind));
}

void ReportBadShape(std::string_view key, std::string_view what) {
    engine::Log::Error("LocalSave: \"" + std::string(key) + "\" holds JSON that is not " + std::string(what) +
                       " of the expected elements");
}

// The JSON object stored under the key: null when the key is absent or empty; null and logged
// when the text is not a JSON object.
nlohmann::json ReadSavedObject(std::string_view key) {
    const std::string text = Store().GetString(key);
    if (text.empty()) return nullptr;
    // The false turns exceptions off: broken text comes back as a discarded value, and valid JSON
    // of another kind, such as "[1]", is refused by the same test below.
    nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        ReportBadText(key, text, "a JSON object");
        return nullptr;
    }
    return object;
}

void WriteSavedObject(std::string_view key, const nlohmann::json& object) {
    // A text element that is not valid UTF-8 must not stop the write: it is stored with U+FFFD.
    Store().SetString(key, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// A whole number that an int holds. nlohmann converts any number to an int with a plain cast,
// which is undefined for a float beyond int's range and wraps a wider integer.
bool IsSavedInt(const nlohmann::json& element) {
    // Unsigned values are tested first because is_number_integer is true for them too, and
    // 18446744073709551615 read as int64_t would come out as -1 and pass.
    if (element.is_number_unsigned()) return element.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    if (!element.is_number_integer()) return false;
    const int64_t value = element.get<int64_t>();
    return value >= INT_MIN && value <= INT_MAX;
}

// Fills out only when each element fits T. Ints are checked beforehand, as their conversion does
// not throw for a value out of range; with strings, an element of another type throws, which ends
// as false.
template <class T>
bool ReadJsonArray(const nlohmann::json& array, std::vector<T>& out) {
    if (!array.is_array()) return false;
    if constexpr (std::is_same_v<T, int>) {
        if (!std::all_of(array.begin(), array.end(), IsSavedInt)) return false;
    }
    try {
        out = array.get<std::vector<T>>();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

int LocalSave::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
void LocalSave::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float LocalSave::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
void LocalSave::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string LocalSave::GetString(std::string_view key, std::string_view def) { return Store().GetString(key, def); }
void LocalSave::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
// Only a stored 1 is true; any other stored number reads as false, whatever the default.
bool LocalSave::GetBool(std::string_view key, bool def) { return Store().GetInt(key, def ? 1 : 0) == 1; }
void LocalSave::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }
bool LocalSave::HasKey(std::string_view key) { return Store().HasKey(key); }

double LocalSave::GetDouble(std::string_view key, double def) {
    // An absent key is normal and returns the default silently; only text that does not parse is
    // logged.
    if (!Store().HasKey(key)) return def;
    const std::string text = Store().GetString(key);
    const auto value = ParseGeneralDouble(text);
    if (!value) {
        ReportBadText(key, text, "a number");
        return def;
    }
    return *value;
}

// Written on every income payment: formatted on the stack, so the store reuses its text's buffer.
void LocalSave::SetDouble(std::string_view key, double value) {
    std::array<char, kGeneralDoubleCapacity> text;
    Store().SetString(key, FormatGeneralDouble(value, text));
}

int64_t LocalSave::GetLong(std::string_view key, int64_t def) {
    if (!Store().HasKey(key)) return def;
    const std::string text = Store().GetString(key);
    const auto value = ParseInt64(text);
    if (!value) {
        ReportBadText(key, text, "a whole number");
        return def;
    }
    return *value;
}

// Goes in as decimal text over the full 64-bit range, so GetLong is its reader, not GetInt.
void LocalSave::SetLong(std::string_view key, int64_t value) { Store().SetString(key, std::to_string(value)); }

std::optional<DateTime> LocalSave::GetDateTime(std::string_view key) {
    if (!Store().HasKey(key)) return std::nullopt;
    const std::string text = Store().GetString(key);
    auto value = DateTime::Parse(text);
    // The caller gets nullopt for both an absent key and unreadable text; the log tells them
    // apart.
    if (!value) ReportBadText(key, text, "a date");
    return value;
}

void LocalSave::SetDateTime(std::string_view key, const DateTime& value) { Store().SetString(key, value.ToText()); }

void LocalSave::SaveAll() { Store().Flush(); }
void LocalSave::DeleteAll() { Store().DeleteAll(); }

template <class T>
std::vector<T> LocalSave::GetList(std::string_view key) {
    const nlohmann::json object = ReadSavedObject(key);
    // Either nothing is stored or ReadSavedObject has logged the text already, hence no second
    // message.
    if (object.is_null()) return {};
    std::vector<T> list;
    const auto target = object.find("target");
    if (target == object.end() || !ReadJsonArray(*target, list)) {
        ReportBadShape(key, "a list");
        return {};
    }
    return list;
}

template <class T>
void LocalSave::SetList(std::string_view key, const std::vector<T>& list) {
    // The inner pair starts with a text, so nlohmann builds an object from it: the list 1, 2
    // becomes {"target":[1,2]}.
    WriteSavedObject(key, nlohmann::json{{"target", list}});
}

template <class K, class V>
std::map<K, V> LocalSave::GetMap(std::string_view key) {
    const nlohmann::json object = ReadSavedObject(key);
    if (object.is_null()) return {};
    std::vector<K> keys;
    std::vector<V> values;
    const auto keysIt = object.find("keys");
    const auto valuesIt = object.find("values");
    if (keysIt == object.end() || valuesIt == object.end() || !ReadJsonArray(*keysIt, keys) ||
        !ReadJsonArray(*valuesIt, values)) {
        ReportBadShape(key, "a map");
        return {};
    }
    std::map<K, V> map;
    // Arrays of unequal length are paired up to the shorter one: 3 keys and 2 values give 2
    // entries.
    const size_t count = std::min(keys.size(), values.size());
    for (size_t i = 0; i < count; ++i) {
        if (!map.emplace(keys[i], values[i]).second) {
            engine::Log::Warning("LocalSave: the map under \"" + std::string(key) +
                                 "\" repeats a key; its first value is kept");
        }
    }
    return map;
}

template <class K, class V>
void LocalSave::SetMap(std::string_view key, const std::map<K, V>& map) {
    // Made as arrays from the start: an empty map must be saved as [] and not as null, which
    // ReadJsonArray refuses. Keys stand in an array of their own because JSON object names can
    // only be strings, while K may be int. The map 1 -> 10, 2 -> 20 becomes
    // {"keys":[1,2],"values":[10,20]}.
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [k, v] : map) {
        keys.push_back(k);
        values.push_back(v);
    }
    WriteSavedObject(key, nlohmann::json{{"keys", std::move(keys)}, {"values", std::move(values)}});
}

// The template bodies are defined in this source file, so other files can link just the types
// listed here. A new one needs its own line, and an integer type other than int would pass
// ReadJsonArray without the range check.
template std::vector<int> LocalSave::GetList<int>(std::string_view);
template std::vector<std::string> LocalSave::GetList<std::string>(std::string_view);
template void LocalSave::SetList<int>(std::string_view, const std::vector<int>&);
template void LocalSave::SetList<std::string>(std::string_view, const std::vector<std::string>&);
template std::map<int, int> LocalSave::GetMap<int, int>(std::string_view);
template std::map<int, std::string> LocalSave::GetMap<int, std::string>(std::string_view);
template std::map<std::string, int> LocalSave::GetMap<std::string, int>(std::string_view);
template std::map<std::string, std::string> LocalSave::GetMap<std::string, std::string>(std::string_view);
template void LocalSave::SetMap<int, int>(std::string_view, const std::map<int, int>&);
template void LocalSave::SetMap<int, std::string>(std::string_view, const std::map<int, std::string>&);
template void LocalSave::SetMap<std::string, int>(std::string_view, const std::map<std::string, int>&);
template void LocalSave::SetMap<std::string, std::string>(std::string_view, const std::map<std::string, std::string>&);

}  // namespace framework
