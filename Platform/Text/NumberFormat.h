#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Text {

// Number parsing, rounding and formatting with the rules the app's stored
// settings and tickets were written with: invariant culture ("." as decimal
// separator), white space around the number allowed, one leading sign.

// A decimal 32-bit integer: [white space][sign]digits[white space]. No
// thousands separators, no exponent. Empty when the text does not parse or
// does not fit.
std::optional<int32_t> ParseInt32(std::string_view text);

// A decimal number: [white space][sign]digits[.digits][e[sign]digits][white space];
// digits may be missing on one side of the point ("5." and ".5"). Infinity and
// NaN are not numbers here. Empty when the text does not parse or overflows.
std::optional<double> ParseDouble(std::string_view text);

// Rounds to the given number of decimal places (0 to 15); a value exactly half
// way goes to the even neighbour ("banker's rounding"). The value is scaled by
// 10^digits, rounded to a whole number with ties to even and scaled back, so
// 2.675 (stored as 2.67499…) gives 2.67 and 0.125 gives 0.12. NaN and
// infinities come back unchanged.
double RoundHalfToEven(double value, int digits);

// The value cut toward zero to a 32-bit integer; empty when the value is NaN,
// infinite or outside the 32-bit range after cutting.
std::optional<int32_t> TruncateToInt32(double value);

// Fixed-point text with the given number of decimals ("F2"): the exact binary
// value rounded to that many places, "." as separator, "-" for negatives.
std::string FormatFixed(double value, int digits);

} // namespace Platform::Text
