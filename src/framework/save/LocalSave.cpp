#include "framework/save/LocalSave.h"

#include <array>

#include "engine/store/KeyValueStore.h"
#include "framework/save/SaveText.h"

namespace framework {

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

void ReportBadText(std::string_view key, std::string_view text, std::string_view kind) {
    engine::Log::Error("LocalSave: \"" + std::string(key) + "\" holds \"" + std::string(text) + "\", which is not " +
                       std::string(kind));
}

}  // namespace

int LocalSave::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
void LocalSave::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float LocalSave::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
void LocalSave::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string LocalSave::GetString(std::string_view key, std::string_view def) { return Store().GetString(key, def); }
void LocalSave::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool LocalSave::GetBool(std::string_view key, bool def) { return Store().GetInt(key, def ? 1 : 0) == 1; }
void LocalSave::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }
bool LocalSave::HasKey(std::string_view key) { return Store().HasKey(key); }

double LocalSave::GetDouble(std::string_view key, double def) {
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

void LocalSave::SetLong(std::string_view key, int64_t value) { Store().SetString(key, std::to_string(value)); }

std::optional<DateTime> LocalSave::GetDateTime(std::string_view key) {
    if (!Store().HasKey(key)) return std::nullopt;
    const std::string text = Store().GetString(key);
    auto value = DateTime::Parse(text);
    if (!value) ReportBadText(key, text, "a date");
    return value;
}

void LocalSave::SetDateTime(std::string_view key, const DateTime& value) { Store().SetString(key, value.ToText()); }

void LocalSave::SaveAll() { Store().Flush(); }
void LocalSave::DeleteAll() { Store().DeleteAll(); }

nlohmann::json LocalSave::ReadObject(std::string_view key) {
    const std::string text = Store().GetString(key);
    if (text.empty()) return nullptr;
    nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        ReportBadText(key, text, "a JSON object");
        return nullptr;
    }
    return object;
}

void LocalSave::WriteObject(std::string_view key, const nlohmann::json& object) {
    // A text element that is not valid UTF-8 must not stop the write: it is stored with U+FFFD.
    Store().SetString(key, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalSave::ReportBadShape(std::string_view key, std::string_view what) {
    engine::Log::Error("LocalSave: \"" + std::string(key) + "\" holds JSON that is not " + std::string(what) +
                       " of the expected elements");
}

}  // namespace framework
