#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

// Conversions between JSON and serialised field values. Kept out of line so that headers which
// register components only need the forward declaration of nlohmann::json.
namespace engine::field_json {

// Each reads one JSON value into `out`; false, with `out` untouched, when the value has another
// shape. Vectors are [x, y(, z)], a Quat is Euler degrees [x, y, z], a Color is an HTML text
// ("#RRGGBB", "#RRGGBBAA", a colour name) or [r, g, b(, a)] in 0..1.
bool Read(const nlohmann::json& value, int& out);
bool Read(const nlohmann::json& value, float& out);
bool Read(const nlohmann::json& value, double& out);
bool Read(const nlohmann::json& value, bool& out);
bool Read(const nlohmann::json& value, std::string& out);
bool Read(const nlohmann::json& value, Vec2& out);
bool Read(const nlohmann::json& value, Vec3& out);
bool Read(const nlohmann::json& value, Quat& out);
bool Read(const nlohmann::json& value, Color& out);

// What Read<V> accepts, worded for error messages ("expected a number").
template <class V>
std::string_view Expected();
template <>
std::string_view Expected<int>();
template <>
std::string_view Expected<float>();
template <>
std::string_view Expected<double>();
template <>
std::string_view Expected<bool>();
template <>
std::string_view Expected<std::string>();
template <>
std::string_view Expected<Vec2>();
template <>
std::string_view Expected<Vec3>();
template <>
std::string_view Expected<Quat>();
template <>
std::string_view Expected<Color>();

bool IsNull(const nlohmann::json& value);
bool IsArray(const nlohmann::json& value);
size_t ArraySize(const nlohmann::json& value);
const nlohmann::json& ArrayAt(const nlohmann::json& value, size_t index);
// The text of a JSON string, nullptr for any other value.
const std::string* AsString(const nlohmann::json& value);
// "number", "string", "array", ... for messages.
std::string TypeName(const nlohmann::json& value);

}  // namespace engine::field_json
