#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/save/DateTime.h"

namespace framework {

// The one way the game reads and writes its save (engine::KeyValueStore), with the text forms
// every stored value keeps across versions: booleans as the integers 1 and 0, doubles in the
// general "en-US" form, 64-bit numbers as decimal text, dates as "12/18/2026 12:00:00 AM",
// lists as {"target":[...]} and maps as {"keys":[...],"values":[...]}.
//
// An absent key reads as the caller's default. A stored text that is not of the kind asked for
// is logged and also reads as the default (or an empty list), never as an exception.
// Main thread only.
class LocalSave {
public:
    LocalSave() = delete;

    // A key from parts, plainly concatenated: numbers in decimal with no separators
    // (Key("World_", 1001, "Floor_", 12, "Level") is "World_1001Floor_12Level"). An enumeration
    // stands for its name, which only the caller knows, so pass the name.
    template <class... Parts>
    static std::string Key(const Parts&... parts) {
        std::string key;
        (AppendKeyPart(key, parts), ...);
        return key;
    }

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = {});
    static void SetString(std::string_view key, std::string_view value);
    // True exactly when the stored integer is 1.
    static bool GetBool(std::string_view key, bool def = false);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);

    static double GetDouble(std::string_view key, double def = 0.0);
    static void SetDouble(std::string_view key, double value);
    static int64_t GetLong(std::string_view key, int64_t def = 0);
    static void SetLong(std::string_view key, int64_t value);
    // Nullopt when absent or not a date (the latter logged).
    static std::optional<DateTime> GetDateTime(std::string_view key);
    static void SetDateTime(std::string_view key, const DateTime& value);

    // Elements (of a list, a map's keys and values) are int or std::string, the types
    // LocalSave.cpp instantiates these for; another type needs its line there. Absent key or
    // empty text: an empty list.
    template <class T>
    static std::vector<T> GetList(std::string_view key);
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& list);
    // Built from the first n pairs, n the length of the shorter array; a repeated key keeps its
    // first value.
    template <class K, class V>
    static std::map<K, V> GetMap(std::string_view key);
    template <class K, class V>
    static void SetMap(std::string_view key, const std::map<K, V>& map);

    // Writes the store to disk now instead of at the end of the frame.
    static void SaveAll();
    // Erases every key (the developer tools' reset).
    static void DeleteAll();

private:
    template <class Part>
    static void AppendKeyPart(std::string& key, const Part& part) {
        static_assert(!std::is_enum_v<Part>, "an enumeration in a key stands for its name: pass the name");
        static_assert(!std::is_floating_point_v<Part>, "keys hold whole numbers only");
        if constexpr (std::is_same_v<Part, bool>) {
            static_assert(!std::is_same_v<Part, bool>, "a bool has no agreed text in a key");
        } else if constexpr (std::is_integral_v<Part>) {
            key += std::to_string(part);
        } else {
            key += std::string_view(part);
        }
    }
};

}  // namespace framework
