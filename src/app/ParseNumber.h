#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace app {

// The whole text must be the number, read the same in every locale: spaces around it, a leading
// '+' or anything after it make it no number, so a typo in a command line or a script is
// reported instead of being half read. A '-' is refused for unsigned types only; callers check
// their own ranges.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace app
