#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace framework::tabletext {

// Text helpers shared by the table parser and the cell readers. Numbers are read in the "en-US"
// form the tables are written in: a point as decimal separator, no group separators.

// Drops leading and trailing ASCII white space (space, tab, CR, LF, vertical tab, form feed).
std::string_view TrimCell(std::string_view text);
bool IsBlank(std::string_view text);

// Every piece between separators, empty ones included ("a;;b" gives "a", "", "b").
std::vector<std::string_view> SplitCells(std::string_view text, char separator);
// As SplitCells, without the empty pieces.
std::vector<std::string_view> SplitNonEmpty(std::string_view text, char separator);

// A whole decimal integer with an optional sign; nothing when the text holds anything else or
// the value does not fit.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// A finite decimal number ("1.5", "-2", "3e4", "+.5"); nothing for anything else, for infinities,
// not-a-number and values out of range.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace framework::tabletext
