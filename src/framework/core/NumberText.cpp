/*
 * Formats and shortens doubles by working on their decimal digits rather than with binary
 * arithmetic. Each function first turns the value into a digit string with a sign and an exponent,
 * then rounds, cuts or reads that string by position. Positions count from the first significant
 * digit, and IntegerDigits marks where the decimal point falls.
 */
#include "framework/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "framework/save/DecimalDigits.h"

namespace framework::numbertext {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 15;

using Decimal = DecimalDigits;

// Keeps the digits up to `decimals` places, rounding the first dropped digit half away from
// zero. A carry past the first digit adds a leading 1.
void RoundToPlaces(Decimal& decimal, int decimals) {
    // Index of the first digit to drop. It is negative when the value is under a tenth of the last
    // place, too small to round up: 0.0004 to 2 places gives -1.
    const int keep = decimal.IntegerDigits() + decimals;
    if (keep >= static_cast<int>(decimal.digits.size())) return;
    if (keep < 0) {
        decimal.digits.clear();
        return;
    }
    const bool up = decimal.digits[static_cast<size_t>(keep)] >= '5';
    decimal.digits.resize(static_cast<size_t>(keep));
    if (!up) return;
    for (auto it = decimal.digits.rbegin(); it != decimal.digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // All kept digits were nines, or none were kept. 9.996 to 2 places goes from 999 to 1000 with
    // the exponent raised, printing 10.00; 0.006 keeps no digit and becomes 0.01.
    decimal.digits.insert(decimal.digits.begin(), '1');
    ++decimal.exponent;
}

char DigitAt(const Decimal& decimal, int position) {
    // Places outside the stored digits read as zero, which supplies both the zeros after a decimal
    // point and the padding at the end.
    if (position < 0 || position >= static_cast<int>(decimal.digits.size())) return '0';
    return decimal.digits[static_cast<size_t>(position)];
}

std::string WriteFixed(const Decimal& decimal, int decimals) {
    std::string text;
    // Zero takes no minus, so the text never reads -0.00.
    if (decimal.negative && !decimal.IsZero()) text.push_back('-');
    const int integerDigits = decimal.IntegerDigits();
    if (integerDigits <= 0) {
        text.push_back('0');
    } else {
        for (int i = 0; i < integerDigits; ++i) text.push_back(DigitAt(decimal, i));
    }
    if (decimals > 0) {
        text.push_back('.');
        for (int i = 0; i < decimals; ++i) text.push_back(DigitAt(decimal, integerDigits + i));
    }
    return text;
}

std::string WriteScientific(const Decimal& decimal, std::string_view digits) {
    std::string text;
    if (decimal.negative) text.push_back('-');
    text.push_back(digits.front());
    if (digits.size() > 1) {
        text.push_back('.');
        text.append(digits.substr(1));
    }
    text += decimal.exponent < 0 ? "E-" : "E+";
    const std::string exponent = std::to_string(std::abs(decimal.exponent));
    // The exponent has at least two digits, as in E+05.
    if (exponent.size() < 2) text.push_back('0');
    return text + exponent;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // Fifteen digits hide the binary error: 1.005 is stored slightly low, but reads as
    // 1.00500000000000 here and so rounds to 1.01.
    Decimal decimal = Decimal::Of(value, kSignificantDigits);
    RoundToPlaces(decimal, decimals);
    return WriteFixed(decimal, decimals);
}

std::string FormatGeneral(double value, int precision) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0) return "0";
    precision = std::clamp(precision, 1, 17);
    const Decimal decimal = Decimal::Of(value, precision);
    std::string_view digits = decimal.digits;
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    // With precision 3, 123456 has exponent 5 and becomes 1.23E+05, while 0.0001 has exponent -4
    // and stays fixed.
    if (decimal.exponent <= -5 || decimal.exponent >= precision) return WriteScientific(decimal, digits);
    Decimal trimmed = decimal;
    trimmed.digits = std::string(digits);
    // Just enough places for the digits left: 0.0001 has one digit and -3 integer digits, so 4
    // places.
    const int places = std::max(0, static_cast<int>(digits.size()) - decimal.IntegerDigits());
    return WriteFixed(trimmed, places);
}

double TruncateDecimals(double value, int decimals) {
    if (!std::isfinite(value) || value == 0) return value;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const Decimal decimal = Decimal::Of(value, kSignificantDigits);
    const int keep = decimal.IntegerDigits() + decimals;
    // No digit reaches the last kept place, as with 0.004 to 2 places.
    if (keep <= 0) return 0.0;
    const size_t kept = std::min(decimal.digits.size(), static_cast<size_t>(keep));
    // The kept digits as a whole number scaled back: the nearest double to the decimal.
    const std::string text = (decimal.negative ? "-" : "") + decimal.digits.substr(0, kept) + "e" +
                             std::to_string(decimal.IntegerDigits() - static_cast<int>(kept));
    // For 1.239 to 2 places the text is 123e-2, which parses to 1.23.
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

int FirstDecimalDigit(double value) {
    if (!std::isfinite(value) || value == 0) return 0;
    const Decimal decimal = Decimal::Of(value, kSignificantDigits);
    // For 12.34 this reads position 2, giving 3; for 0.05 the position is -1, giving 0. The sign
    // plays no part.
    return DigitAt(decimal, decimal.IntegerDigits()) - '0';
}

}  // namespace framework::numbertext
