#pragma once

// How the value-entry controls read and write what the user types (Qt-free):
// compatibility forms folded to their plain characters (full-width digits and
// signs, the ideographic space), whole numbers of any length, exact decimals, and
// the decimal and group separators of the user's number format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Lumetra::Base::Model {

// The number format of the user: "de-DE" writes 1.234,5. Taken from LC_ALL,
// LC_NUMERIC or LANG ("de_DE.UTF-8"), "en-US" when none is set.
struct NumberCulture
{
    std::string Name;
    char32_t DecimalSeparator = U'.';
    char32_t GroupSeparator = U',';
};
const NumberCulture& CurrentNumberCulture();
// Sets the number format by culture name ("de-DE"); an empty name goes back to
// the environment's.
void SetCurrentNumberCulture(const std::string& cultureName);
NumberCulture NumberCultureOf(const std::string& cultureName);

// The text with the compatibility forms a number can be typed in replaced by
// their plain characters: full-width forms (U+FF01 to U+FF5E), the ideographic
// and no-break spaces, superscript and subscript digits. Digits of other scripts
// stay as they are (and so do not read as numbers).
std::string NormalizeKC(std::string_view text);

// True when the text holds a white-space character.
bool ContainsSpace(std::string_view text);
// The text without its white-space characters.
std::string RemoveSpaces(std::string_view text);

// A whole number: [space][sign]digits[space], no separators. The value saturates
// at the 64-bit limits, so a number of any length compares right with 32-bit limits.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// An exact decimal number (as typed: 12.345 stays 12.345).
struct Decimal
{
    std::int64_t Mantissa = 0;  // value = Mantissa / 10^Scale
    int Scale = 0;              // 0 to 18 as parsed; the operations cut a larger one to 18 decimals

    double ToDouble() const;
    static Decimal FromDouble(double value, int digits);
    // The decimal a computed double stands for: rounded to 15 significant
    // digits, as a decimal conversion of a double does, so that 8.00 * 2540 / 100
    // is 203.2 and not 203.19999999999998 (nothing for infinities and NaN).
    static Decimal FromDoubleSignificant(double value);
    // Cut toward zero to `digits` decimals.
    Decimal Truncate(int digits) const;
    // Floor(value * factor + delta) / factor, factor a power of ten.
    Decimal FloorStep(std::int64_t factor, int delta) const;
    // Round(value * factor + delta) / factor (half to even).
    Decimal RoundStep(std::int64_t factor, int delta) const;
    int Compare(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return Compare(other) == 0; }
    bool operator<(const Decimal& other) const { return Compare(other) < 0; }
    bool operator<=(const Decimal& other) const { return Compare(other) <= 0; }
    bool operator>(const Decimal& other) const { return Compare(other) > 0; }
    bool operator>=(const Decimal& other) const { return Compare(other) >= 0; }
};

// A decimal in the user's number format: [space][sign]digits with group
// separators[decimal separator digits][sign][space]. Nothing when it does not
// parse, has more than 18 significant digits or a digit past the 18th decimal
// (zeros at the end of the decimals do not count: "0." and 64 zeros is 0).
std::optional<Decimal> ParseDecimal(std::string_view text);
std::optional<Decimal> ParseDecimal(std::string_view text, const NumberCulture& culture);
// A floating-point number in the user's number format (as ParseDecimal, also
// with an exponent); nothing when it does not parse.
std::optional<double> ParseCultureDouble(std::string_view text);

// Fixed-point text with the user's decimal separator ("F1", "F2").
std::string FormatFixed(const Decimal& value, int digits);
std::string FormatFixed(double value, int digits);
// Plain decimal text with the user's decimal separator, trailing zeros dropped
// ("12.3", "8.5", "0").
std::string FormatPlain(const Decimal& value);
std::string FormatPlain(double value);

}  // namespace Lumetra::Base::Model
