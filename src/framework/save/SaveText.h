#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The text forms of numbers in the save. Saves written by earlier builds of the game hold these
// exact forms (the "en-US" culture's general formats), so they must not drift: a point as the
// decimal separator, never a group separator on output, whatever the process locale says.

// The general form of a double: at most 15 significant digits, trailing zeros dropped; plain
// digits for decimal exponents -5 < e < 15, otherwise "d.ddE+XX" / "d.ddE-XX" with at least two
// exponent digits. 0 and -0 are "0"; the non-finite values are "NaN", "Infinity", "-Infinity".
std::string FormatGeneralDouble(double value);
// Room for the longest text FormatGeneralDouble writes (sign, 15 digits, point, exponent).
inline constexpr size_t kGeneralDoubleCapacity = 32;
// The same text in `out`, for callers that must not allocate; valid while `out` lives.
std::string_view FormatGeneralDouble(double value, std::array<char, kGeneralDoubleCapacity>& out);

// Reads what FormatGeneralDouble writes and what the culture's parser accepts besides: blanks
// around the number, a leading sign, "," between integer digits, a lower-case "e", ".5" and "5.".
// A number too large for a double is an infinity, one too small is 0. Anything else is nullopt.
std::optional<double> ParseGeneralDouble(std::string_view text);

// The custom format "0": the value rounded to a whole number (halves away from zero), written
// as plain digits with no exponent; beyond 15 significant digits the rest are zeros.
std::string FormatWholeNumber(double value);

// Decimal digits with an optional sign and blanks around; nullopt when not a 64-bit number.
std::optional<int64_t> ParseInt64(std::string_view text);

}  // namespace framework
