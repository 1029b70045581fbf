#pragma once

#include <string>

namespace framework {

// A finite double as decimal digits, value = d0.d1d2... × 10^exponent, rounded to a number of
// significant digits. Both the save's text forms and the on-screen number texts are built from
// it, so neither depends on the process locale.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // trailing zeros kept
    int exponent = 0;    // decimal exponent of the first digit

    static DecimalDigits Of(double finiteValue, int significant);

    // How many digits stand before the point (0 or less for values below 1).
    int IntegerDigits() const { return exponent + 1; }
    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// "NaN", "Infinity" or "-Infinity", as the "en-US" culture writes them; empty for a finite value.
std::string NonFiniteText(double value);

}  // namespace framework
