#pragma once

#include <string>

namespace framework::numbertext {

// Number texts as the "en-US" culture writes them: a point as decimal separator, no group
// separators, "NaN", "Infinity" and "-Infinity" for the values that are no numbers.
//
// Rounding follows the culture's formatter rather than the binary value: the number is first
// taken to 15 significant decimal digits (correctly rounded), and those digits are then rounded
// half away from zero to the places asked for. So 2.5 gives 3 and 0.125 gives 0.13 with two
// places, and 1.005 (held as 1.00499999999999989...) gives 1.01, which a player reading the
// table value expects.

// The custom formats "#0", "#0.0", "#0.00", ...: at least one integer digit and exactly
// `decimals` places (0 to 15). A value that rounds to zero shows no minus sign.
std::string FormatFixed(double value, int decimals);

// The general format with `precision` significant digits (15 for a double, 7 for a float, as
// ToString() without a format): trailing zeros dropped, plain digits for decimal exponents
// -5 < e < precision, otherwise "d.ddE+XX" / "d.ddE-XX".
std::string FormatGeneral(double value, int precision);

// The value's digits truncated (not rounded) to `decimals` places, after taking it to 15
// significant digits: 1.15 (held as 1.1499999999999999) truncates to 1.15, not 1.14.
double TruncateDecimals(double value, int decimals);

// The first digit after the point of the value taken to 15 significant digits (0 for
// non-finite values).
int FirstDecimalDigit(double value);

}  // namespace framework::numbertext
