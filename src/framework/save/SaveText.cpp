/*
 * Turns the save's numbers into text and back without consulting the process locale. Writing goes
 * from a double through DecimalDigits into a fixed buffer, where the decimal exponent picks plain
 * or exponent form. Reading trims the text, tries the non-finite words, splits the rest into sign,
 * digits and exponent, and rebuilds a plain string that std::from_chars accepts. Malformed text
 * comes back as nullopt, so callers can tell it from a stored 0.
 */
#include "framework/save/SaveText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "framework/save/DecimalDigits.h"

namespace framework {

namespace {

// The culture's parser allows 15 significant digits before it switches to exponents.
constexpr int kGeneralDigits = 15;

// The result is a view into the caller's text. Once a first non-blank is found, the search from
// the back must find one too, so the length cannot wrap.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only A to Z, by arithmetic, so the locale has no say in the comparison.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<double> ParseSymbol(std::string_view text) {
    if (EqualsIgnoringCase(text, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (EqualsIgnoringCase(text, "Infinity") || EqualsIgnoringCase(text, "+Infinity")) {
        return std::numeric_limits<double>::infinity();
    }
    if (EqualsIgnoringCase(text, "-Infinity")) return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// A number split into its parts, so that it can be handed to from_chars in the one form it reads.
struct NumberParts {
    bool negative = false;
    std::string integer;
    // Digits only, without the point; leading zeros stay because LeadingExponent counts them.
    std::string fraction;
    std::string exponentText;  // with its sign, may be empty
    long exponent = 0;         // saturated, to judge overflow
};

// "-1,234.5e-3" splits into negative, "1234", "5", "-3" and exponent -3; nullopt as soon as the
// text breaks the form.
std::optional<NumberParts> SplitNumber(std::string_view text) {
    NumberParts parts;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            parts.integer.push_back(text[i]);
        } else if (text[i] == ',' && !parts.integer.empty()) {
            // A comma is skipped wherever it follows a digit, with no check for groups of three:
            // "1,2,3" reads as 123.
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) parts.fraction.push_back(text[i]);
    }
    // One side of the point may be empty (".5", "5."), but not both, so "-" and "." are rejected.
    if (parts.integer.empty() && parts.fraction.empty()) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        const size_t digitsStart = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            // The cap keeps a long run of exponent digits from overflowing, while staying far
            // beyond the range of a double. exponentText still holds the digits as written.
            parts.exponent = std::min(parts.exponent * 10 + (text[i] - '0'), 1'000'000L);
        }
        if (i == digitsStart) return std::nullopt;
        parts.exponentText = (negativeExponent ? "-" : "") + std::string(text.substr(digitsStart, i - digitsStart));
        if (negativeExponent) parts.exponent = -parts.exponent;
    }
    // Characters left over, such as the "x" in "12x", make the whole text invalid.
    if (i != text.size()) return std::nullopt;
    return parts;
}

// The decimal exponent of the first significant digit; only meaningful for a non-zero number.
long LeadingExponent(const NumberParts& parts) {
    // "0012.5" has four integer digits with the first non-zero one at index 2, which gives 4 - 2 -
    // 1 = 1.
    const size_t firstInteger = parts.integer.find_first_not_of('0');
    if (firstInteger != std::string::npos) {
        return parts.exponent + static_cast<long>(parts.integer.size() - firstInteger) - 1;
    }
    // "0.005" has its first non-zero fraction digit at index 2, which gives 0 - 2 - 1 = -3.
    const size_t firstFraction = parts.fraction.find_first_not_of('0');
    return parts.exponent - static_cast<long>(firstFraction) - 1;
}

// An empty part counts as zeros, so ".0" and "0." both qualify.
bool IsAllZeros(const NumberParts& parts) {
    return parts.integer.find_first_not_of('0') == std::string::npos &&
           parts.fraction.find_first_not_of('0') == std::string::npos;
}

}  // namespace

namespace {

// Appends to a caller's fixed buffer; the general form never needs more than it holds.
class FixedText {
public:
    explicit FixedText(std::array<char, kGeneralDoubleCapacity>& out) : out_(out) {}
    void Put(char c) {
        // Characters beyond the capacity are dropped rather than written past the array.
        if (size_ < out_.size()) out_[size_++] = c;
    }
    void Put(std::string_view text) {
        for (char c : text) Put(c);
    }
    void Repeat(char c, size_t count) {
        for (size_t i = 0; i < count; ++i) Put(c);
    }
    std::string_view View() const { return {out_.data(), size_}; }

private:
    std::array<char, kGeneralDoubleCapacity>& out_;
    size_t size_ = 0;
};

}  // namespace

std::string_view FormatGeneralDouble(double value, std::array<char, kGeneralDoubleCapacity>& out) {
    FixedText text(out);
    if (!std::isfinite(value)) {
        text.Put(NonFiniteText(value));
        return text.View();
    }
    // Negative zero also compares equal to 0, so its sign is dropped here.
    if (value == 0) {
        text.Put('0');
        return text.View();
    }

    // 15 digits fit a string's own buffer: no allocation here either.
    DecimalDigits decimal = DecimalDigits::Of(value, kGeneralDigits);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();

    if (decimal.negative) text.Put('-');
    // This views decimal's own string, so decimal must not change from here on.
    const std::string_view digits = decimal.digits;
    const int e = decimal.exponent;
    // 0.0001 has e = -4 and stays plain, 0.00001 has e = -5 and becomes "1E-05"; 1e14 is written
    // out, 1e15 becomes "1E+15".
    if (e <= -5 || e >= kGeneralDigits) {
        text.Put(digits.front());
        if (digits.size() > 1) {
            text.Put('.');
            text.Put(digits.substr(1));
        }
        const int magnitude = std::abs(e);
        text.Put(e < 0 ? "E-" : "E+");
        if (magnitude < 10) text.Put('0');
        char exponent[8];
        // to_chars writes no terminating null, so the length comes from the end pointer it
        // returns.
        const char* last = std::to_chars(exponent, exponent + sizeof exponent, magnitude).ptr;
        text.Put(std::string_view(exponent, static_cast<size_t>(last - exponent)));
    } else if (e >= 0) {
        const size_t integerDigits = static_cast<size_t>(e) + 1;
        // 1500 arrives as digits "15" with e = 3: four integer digits are due, so two zeros
        // follow. 12.5 arrives as "125" with e = 1 and is cut after two digits.
        if (digits.size() <= integerDigits) {
            text.Put(digits);
            text.Repeat('0', integerDigits - digits.size());
        } else {
            text.Put(digits.substr(0, integerDigits));
            text.Put('.');
            text.Put(digits.substr(integerDigits));
        }
    } else {
        text.Put("0.");
        // 0.05 has e = -2, so one zero goes between the point and the 5.
        text.Repeat('0', static_cast<size_t>(-e - 1));
        text.Put(digits);
    }
    return text.View();
}

std::string FormatGeneralDouble(double value) {
    std::array<char, kGeneralDoubleCapacity> buffer;
    return std::string(FormatGeneralDouble(value, buffer));
}

std::optional<double> ParseGeneralDouble(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    if (const auto symbol = ParseSymbol(text)) return symbol;

    const auto parts = SplitNumber(text);
    if (!parts) return std::nullopt;
    const double sign = parts->negative ? -1.0 : 1.0;
    // Zero leaves early because LeadingExponent needs a non-zero digit. Multiplying by the sign
    // keeps "-0" as negative zero.
    if (IsAllZeros(*parts)) return sign * 0.0;

    // The sign stays out because from_chars rejects a leading "+"; ".5" becomes "0.5" and "5."
    // stays as it is, which from_chars reads.
    std::string clean = (parts->integer.empty() ? "0" : parts->integer) + "." + parts->fraction;
    if (!parts->exponentText.empty()) clean += "e" + parts->exponentText;
    double magnitude = 0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), magnitude);
    // from_chars reports overflow and underflow with the same error and leaves magnitude
    // untouched, so the leading exponent decides: "1e400" gives infinity, "1e-400" gives 0.
    if (result.ec == std::errc::result_out_of_range) {
        magnitude = LeadingExponent(*parts) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != clean.data() + clean.size()) {
        return std::nullopt;
    }
    return sign * magnitude;
}

std::string FormatWholeNumber(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const double rounded = std::round(value);
    // Below 1e15 the value fits int64_t exactly. The conversion also turns a rounded -0.4 into "0"
    // instead of "-0".
    if (std::fabs(rounded) < 1e15) return std::to_string(static_cast<int64_t>(rounded));

    const DecimalDigits decimal = DecimalDigits::Of(rounded, kGeneralDigits);
    // 2e15 has exponent 15, so 16 digits are due and zeros fill the places the kept digits do not
    // cover.
    const size_t integerDigits = static_cast<size_t>(decimal.exponent) + 1;
    return (decimal.negative ? "-" : "") + decimal.digits + std::string(integerDigits - decimal.digits.size(), '0');
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    // from_chars takes "-" but not "+" for integers. With the plus removed, "+-5" would pass as
    // -5, hence the second test.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects both values outside 64 bits and trailing characters, as in "12.5".
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace framework
