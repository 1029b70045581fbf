#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/NumberText.h"

namespace framework {

// One argument of a text format, kept as the text it shows. Numbers take the culture's default
// texts: integers in plain digits, a double with 15 and a float with 7 significant digits,
// a bool as "True" or "False".
class FormatArg {
public:
    FormatArg(std::string text) : text_(std::move(text)) {}
    FormatArg(std::string_view text) : text_(text) {}
    FormatArg(const char* text) : text_(text ? text : "") {}
    FormatArg(double value) : text_(numbertext::FormatGeneral(value, 15)) {}
    FormatArg(float value) : text_(numbertext::FormatGeneral(value, 7)) {}
    template <std::integral T>
    FormatArg(T value) : text_(IntegralText(value)) {}

    const std::string& Text() const { return text_; }

private:
    template <std::integral T>
    static std::string IntegralText(T value) {
        if constexpr (std::same_as<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::same_as<T, char>) {
            return std::string(1, value);
        } else {
            return std::to_string(value);
        }
    }

    std::string text_;
};

using FormatArgs = std::vector<FormatArg>;

// Composite formatting as the language texts use it: "{0}", "{1}", ... stand for the arguments
// by position, "{{" and "}}" for single braces. A place whose argument is missing, a place with
// anything but digits between its braces (alignment and format strings included) and a brace
// standing alone are logged and left in the text as written; nothing throws.
std::string FormatText(std::string_view format, const FormatArgs& args);

}  // namespace framework
