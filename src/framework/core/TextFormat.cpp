/*
 * Expands numbered places in one left-to-right pass and copies all other text through. Each brace
 * is settled where it is met: doubled, standing alone, or opening a place whose number is parsed
 * and then checked against the argument count. Inserted argument text is not scanned again, so
 * braces inside it stay as they are.
 */
#include "framework/core/TextFormat.h"

#include "engine/Log.h"

namespace framework {

namespace {

// The culture's formatter takes indexes below a million.
constexpr size_t kMaxIndexDigits = 6;

bool ParseIndex(std::string_view inside, size_t& index) {
    // Six digits keep the index at 999999 or below, so the sum cannot overflow. Leading zeros
    // count towards the limit: "000001" is 1, "0000001" is refused.
    if (inside.empty() || inside.size() > kMaxIndexDigits) return false;
    index = 0;
    for (char c : inside) {
        if (c < '0' || c > '9') return false;
        index = index * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

void Report(std::string_view problem, std::string_view format) {
    engine::Log::Error("FormatText: " + std::string(problem) + " in \"" + std::string(format) + "\"; left as written");
}

}  // namespace

std::string FormatText(std::string_view format, const FormatArgs& args) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        const bool doubled = i + 1 < format.size() && format[i + 1] == c;
        if (c == '}') {
            if (!doubled) Report("a lone '}'", format);
            out.push_back('}');
            i += doubled ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (doubled) {
            out.push_back('{');
            i += 2;
            continue;
        }
        const size_t close = format.find('}', i + 1);
        const size_t reopen = format.find('{', i + 1);
        // Another '{' before the next '}' means this one opens nothing. In "{a{0}" the first brace
        // is written out and the scan resumes at 'a', so "{0}" is still filled.
        if (close == std::string_view::npos || reopen < close) {
            Report("a lone '{'", format);
            out.push_back('{');
            ++i;
            continue;
        }
        const std::string_view place = format.substr(i, close - i + 1);
        size_t index = 0;
        if (!ParseIndex(place.substr(1, place.size() - 2), index)) {
            Report("the place " + std::string(place) + " is not an argument number", format);
            out.append(place);
        } else if (index >= args.size()) {
            Report("no argument for " + std::string(place) + " (" + std::to_string(args.size()) + " given)", format);
            out.append(place);
        } else {
            out.append(args[index].Text());
        }
        i = close + 1;
    }
    return out;
}

}  // namespace framework
