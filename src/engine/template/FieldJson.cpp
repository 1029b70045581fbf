/*
 * Checks the shape and range of a JSON value before converting it to a field type. Each Read
 * overload converts into a local or tests first and assigns `out` last, so a failed read leaves
 * the caller's value as it was. The vector, rotation and array colour overloads share ReadNumbers
 * for length and element checks. Expected holds the matching wording for messages and has to be
 * kept in step with what Read accepts.
 */
#include "engine/template/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine::field_json {

namespace {
// Reads an array of `min`..`max` numbers into `out`; false for anything else.
bool ReadNumbers(const nlohmann::json& value, size_t min, size_t max, float* out) {
    if (!value.is_array() || value.size() < min || value.size() > max) return false;
    for (const auto& element : value) {
        if (!element.is_number()) return false;
    }
    // Collected here first, so a bad later element cannot leave `out` half written. The four slots
    // cover the longest shape, a colour with alpha.
    float numbers[4] = {};
    if (value.size() > std::size(numbers)) return false;
    for (size_t i = 0; i < value.size(); ++i) {
        numbers[i] = value[i].get<float>();
        // A number beyond a float's range reads as an infinity, which places nothing anywhere.
        if (!std::isfinite(numbers[i])) return false;
    }
    // Copies only the elements present, so the caller's initial values stand for the omitted ones.
    std::copy(numbers, numbers + value.size(), out);
    return true;
}
}  // namespace

bool Read(const nlohmann::json& value, int& out) {
    // A number written as 3.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!value.is_number_integer()) return false;
    // The JSON parser stores non-negative integers as unsigned. They are compared as unsigned,
    // because a value above the int64 range would turn negative if read as signed. For example,
    // 3000000000 exceeds 2147483647 and is refused.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool Read(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const float number = value.get<float>();
    // 1e39 is a valid JSON number but becomes infinity as a float, so it is refused.
    if (!std::isfinite(number)) return false;
    out = number;
    return true;
}

bool Read(const nlohmann::json& value, double& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return false;
    out = number;
    return true;
}

bool Read(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool Read(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool Read(const nlohmann::json& value, Vec2& out) {
    float v[2] = {};
    if (!ReadNumbers(value, 2, 2, v)) return false;
    out = {v[0], v[1]};
    return true;
}

bool Read(const nlohmann::json& value, Vec3& out) {
    // [x, y] is allowed for flat (UI) content; z is then 0.
    float v[3] = {};
    if (!ReadNumbers(value, 2, 3, v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool Read(const nlohmann::json& value, Quat& out) {
    float v[3] = {};
    if (!ReadNumbers(value, 3, 3, v)) return false;
    // Unlike Vec3, all three angles are required.
    out = Quat::Euler(v[0], v[1], v[2]);
    return true;
}

bool Read(const nlohmann::json& value, Color& out) {
    if (value.is_string()) {
        const auto parsed = Color::ParseHtml(value.get_ref<const std::string&>());
        if (!parsed) return false;
        out = *parsed;
        return true;
    }
    // Alpha starts at 1, so [1, 0, 0] gives {1, 0, 0, 1} while [1, 0, 0, 0.5] overwrites it.
    float v[4] = {0, 0, 0, 1};
    if (!ReadNumbers(value, 3, 4, v)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

template <>
std::string_view Expected<int>() { return "an integer"; }
template <>
std::string_view Expected<float>() { return "a number"; }
template <>
std::string_view Expected<double>() { return "a number"; }
template <>
std::string_view Expected<bool>() { return "true or false"; }
template <>
std::string_view Expected<std::string>() { return "a string"; }
template <>
std::string_view Expected<Vec2>() { return "[x, y]"; }
template <>
std::string_view Expected<Vec3>() { return "[x, y, z]"; }
template <>
std::string_view Expected<Quat>() { return "Euler degrees [x, y, z]"; }
template <>
std::string_view Expected<Color>() { return "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])"; }

bool IsNull(const nlohmann::json& value) { return value.is_null(); }
bool IsArray(const nlohmann::json& value) { return value.is_array(); }
size_t ArraySize(const nlohmann::json& value) { return value.is_array() ? value.size() : 0; }
// Throws when `index` is out of range or the value is not an array, so check with ArraySize first.
const nlohmann::json& ArrayAt(const nlohmann::json& value, size_t index) { return value.at(index); }

// The pointer refers to the text inside `value` and is valid only while that value lives
// unchanged.
const std::string* AsString(const nlohmann::json& value) {
    return value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
}

// Strings and numbers carry their content, such as number 3.5, while other kinds give only the
// type's name.
std::string TypeName(const nlohmann::json& value) {
    if (value.is_string()) return "string \"" + value.get<std::string>() + "\"";
    if (value.is_number()) return "number " + value.dump();
    return value.type_name();
}

}  // namespace engine::field_json
