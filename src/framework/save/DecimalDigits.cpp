/*
 * Takes a finite double apart into sign, digits and decimal exponent by reading the scientific
 * text that std::to_chars writes, and names the values that have no digits.
 */
#include "framework/save/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace framework {

// One digit stands before the point, hence a precision of significant - 1: 1234.5 with 3 digits is
// written "1.23e+03" and gives "123" and exponent 3.
DecimalDigits DecimalDigits::Of(double finiteValue, int significant) {
    char buffer[64];
    // to_chars ignores the process locale, unlike printf.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, finiteValue, std::chars_format::scientific,
                                      significant - 1);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    DecimalDigits decimal;
    size_t i = 0;
    if (text[i] == '-') {
        decimal.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') decimal.digits.push_back(text[i]);
    }
    const std::string_view exponent = text.substr(i + 1);
    // from_chars accepts a minus sign but no plus, so the plus is stepped over.
    const size_t start = exponent.front() == '+' ? 1 : 0;
    std::from_chars(exponent.data() + start, exponent.data() + exponent.size(), decimal.exponent);
    return decimal;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return {};
}

}  // namespace framework
