/*
 * Turns typed UTF-8 text into numbers and numbers back into text, exactly wherever Decimal is
 * used. The parsers decode the bytes to code points and match them against a culture's separators;
 * they fold nothing themselves, so text with full-width digits has to pass through NormalizeKC
 * first. Decimal's operations bring their input to a scale of 0 to 18 with Bounded, work in 128
 * bits and shrink the result with Trimmed. The formatters build text with a point and let Localize
 * put in the user's separator. The current culture is one shared value behind a mutex, filled on
 * first use.
 */
#include "Lumetra/Models/NumberEntryText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

#include "Platform/Text/NumberFormat.h"

namespace Lumetra::Base::Model {

namespace {

// A byte that starts no complete sequence becomes U+FFFD and only that byte is skipped, so the
// characters after it are still read. U+FFFD is no digit, sign, space or separator, so the parsers
// then reject the text.
std::u32string Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes. 0 marks
        // a byte that cannot start a sequence.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: for C2 A0, 0x02 shifted by six plus 0x20 gives
            // 0xA0, the no-break space.
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

void Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Maps one code point to one code point; whatever is not listed comes back unchanged. U+FF15 gives
// 0xFF15 - 0xFF01 + 0x21 = 0x35, the digit 5.
char32_t FoldCompatibility(char32_t cp)
{
    if (cp >= 0xFF01 && cp <= 0xFF5E) {
        return cp - 0xFF01 + 0x21;  // full-width ASCII
    }
    switch (cp) {
    case 0x3000:  // ideographic space
    case 0x00A0:  // no-break space
    case 0x2007:  // figure space
    case 0x202F:  // narrow no-break space
        return U' ';
    // Superscript 1 to 3 lie apart from the block at U+2070 that holds the others, so they need
    // their own cases.
    case 0x00B9:
        return U'1';
    case 0x00B2:
        return U'2';
    case 0x00B3:
        return U'3';
    default:
        break;
    }
    if (cp == 0x2070) {
        return U'0';
    }
    if (cp >= 0x2074 && cp <= 0x2079) {
        return cp - 0x2074 + U'4';  // superscript 4 to 9
    }
    if (cp >= 0x2080 && cp <= 0x2089) {
        return cp - 0x2080 + U'0';  // subscript digits
    }
    if (cp == 0x207A || cp == 0x208A) {
        return U'+';
    }
    if (cp == 0x207B || cp == 0x208B) {
        return U'-';
    }
    return cp;
}

// Knows ASCII white space only; wider spaces count once FoldCompatibility has turned them into
// U+0020.
bool IsWhite(char32_t cp)
{
    return cp == U' ' || (cp >= 0x09 && cp <= 0x0D);
}

// ASCII digits only, which is what lets the parsers cast a matched code point straight to char.
bool IsDigit(char32_t cp)
{
    return cp >= U'0' && cp <= U'9';
}

using Wide = __int128;

// The decimals a value holds at most: a 64-bit mantissa has 18 whole digits, so
// that a mantissa times any power of ten up to 10^18 (a step factor, a rescale
// for a comparison) stays far inside 128 bits.
constexpr int kMaxScale = 18;

// 10^n for 0 <= n <= 38, the powers a 128-bit number holds.
constexpr Wide Pow10(int n)
{
    Wide value = 1;
    for (int i = 0; i < n; ++i) {
        value *= 10;
    }
    return value;
}

// The value with at most kMaxScale decimals, the further ones cut toward zero; a
// negative scale (a multiple of a power of ten) becomes a whole number, held at
// the 64-bit limits. Every operation starts here, so that no power of ten it
// takes leaves the 128-bit range whatever Decimal it is given.
Decimal Bounded(const Decimal& value)
{
    if (value.Scale > kMaxScale) {
        // |Mantissa| < 10^19: beyond 19 more decimals nothing is left.
        const int cut = value.Scale - kMaxScale;
        const Wide mantissa = cut > 19 ? 0 : static_cast<Wide>(value.Mantissa) / Pow10(cut);
        return Decimal{static_cast<std::int64_t>(mantissa), kMaxScale};
    }
    if (value.Scale < 0) {
        // Nineteen places are enough: a mantissa other than zero then reaches at least 10^19, past
        // the 64-bit limit, and the clamp holds it there. 5 at scale -2 becomes 500 at scale 0.
        const int up = std::min(-value.Scale, 19);
        Wide mantissa = static_cast<Wide>(value.Mantissa) * Pow10(up);
        mantissa = std::clamp<Wide>(mantissa, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max());
        return Decimal{static_cast<std::int64_t>(mantissa), 0};
    }
    return value;
}

// The mantissa of a bounded value at a scale of kMaxScale or less, not below its own.
Wide Scaled(const Decimal& value, int scale)
{
    return static_cast<Wide>(value.Mantissa) * Pow10(scale - value.Scale);
}

// The smallest scale that holds the value exactly. A mantissa beyond 64 bits
// loses decimals, cut toward zero, until it fits; a whole number beyond them is
// held at the limit.
Decimal Trimmed(Wide mantissa, int scale)
{
    // Zeros at the end go first because that loses nothing: 1200 at scale 3 becomes 12 at scale 1,
    // and zero ends at scale 0.
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    constexpr Wide high = std::numeric_limits<std::int64_t>::max();
    constexpr Wide low = std::numeric_limits<std::int64_t>::min();
    while (scale > 0 && (mantissa > high || mantissa < low)) {
        mantissa /= 10;
        --scale;
    }
    return Decimal{static_cast<std::int64_t>(std::clamp(mantissa, low, high)), scale};
}

// The number of decimals of a step factor (10 gives 1, 100 gives 2): its
// digits after the first, at most kMaxScale.
int FactorScale(std::int64_t factor)
{
    int scale = 0;
    for (std::int64_t f = factor; f > 1 && scale < kMaxScale; f /= 10) {
        ++scale;
    }
    return scale;
}

// C++ division cuts toward zero, so an inexact negative quotient is one too high: -25 / 10 gives
// -2, and the step down makes it -3.
Wide FloorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Expects text whose only '.' is the decimal point, without group separators. The separator goes
// through Append because it is a code point, not a char.
std::string Localize(std::string invariant)
{
    const NumberCulture& culture = CurrentNumberCulture();
    if (culture.DecimalSeparator == U'.') {
        return invariant;
    }
    std::string out;
    for (char c : invariant) {
        if (c == '.') {
            Append(out, culture.DecimalSeparator);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The first variable that is set and not empty decides. "de_DE.UTF-8" loses its encoding and
// becomes "de-DE".
std::string CultureNameFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string text(value);
        text = text.substr(0, text.find_first_of(".@"));
        // This ends the search instead of trying the next variable, so LC_ALL=C gives en-US even
        // when LANG is de_DE.
        if (text == "C" || text == "POSIX") {
            break;
        }
        std::replace(text.begin(), text.end(), '_', '-');
        return text;
    }
    return "en-US";
}

std::mutex& CultureMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Empty until the first request or an explicit setting. Access it only with CultureMutex held; the
// accessor takes no lock itself.
std::optional<NumberCulture>& CultureSlot()
{
    static std::optional<NumberCulture> culture;
    return culture;
}

}  // namespace

// Starts from the point and comma that NumberCulture defaults to, so a language in neither list,
// such as en or ja, keeps them. Only the part before the hyphen picks the list: de-AT is treated
// as de.
NumberCulture NumberCultureOf(const std::string& cultureName)
{
    NumberCulture culture;
    culture.Name = cultureName;
    const std::string language = cultureName.substr(0, cultureName.find('-'));
    static const std::vector<std::string> dotGroups = {"de", "es", "it", "nl", "pt", "da", "tr",
                                                       "id", "ro", "hr", "sl", "el", "vi", "sr"};
    static const std::vector<std::string> spaceGroups = {"fr", "ru", "pl", "cs", "sk", "sv", "fi", "nb",
                                                         "no", "hu", "uk", "bg", "lt", "lv", "et"};
    // These two must be tested before the language lists, where de and it would give them a
    // decimal comma.
    if (cultureName == "de-CH" || cultureName == "it-CH") {
        culture.DecimalSeparator = U'.';
        culture.GroupSeparator = U'\'';
    } else if (std::find(dotGroups.begin(), dotGroups.end(), language) != dotGroups.end()) {
        culture.DecimalSeparator = U',';
        culture.GroupSeparator = U'.';
    } else if (std::find(spaceGroups.begin(), spaceGroups.end(), language) != spaceGroups.end()) {
        culture.DecimalSeparator = U',';
        culture.GroupSeparator = U' ';  // the no-break space, as typed text folds it
    }
    return culture;
}

// Reads the environment once and keeps the result; a later change of the variables is seen only
// after SetCurrentNumberCulture with an empty name. The reference points into the slot, so a new
// setting shows through it.
const NumberCulture& CurrentNumberCulture()
{
    std::lock_guard lock(CultureMutex());
    auto& slot = CultureSlot();
    if (!slot) {
        slot = NumberCultureOf(CultureNameFromEnvironment());
    }
    return *slot;
}

void SetCurrentNumberCulture(const std::string& cultureName)
{
    std::lock_guard lock(CultureMutex());
    CultureSlot() = NumberCultureOf(cultureName.empty() ? CultureNameFromEnvironment() : cultureName);
}

std::string NormalizeKC(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : Decode(text)) {
        Append(out, FoldCompatibility(cp));
    }
    return out;
}

// Folds each character itself, so an ideographic space is found without calling NormalizeKC first.
bool ContainsSpace(std::string_view text)
{
    const std::u32string cps = Decode(text);
    return std::any_of(cps.begin(), cps.end(),
                       [](char32_t cp) { return IsWhite(cp) || FoldCompatibility(cp) == U' '; });
}

// Drops the characters ContainsSpace looks for and leaves the others unfolded: a full-width digit
// stays full-width.
std::string RemoveSpaces(std::string_view text)
{
    std::string out;
    for (char32_t cp : Decode(text)) {
        if (!IsWhite(cp) && FoldCompatibility(cp) != U' ') {
            Append(out, cp);
        }
    }
    return out;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text)
{
    const std::u32string cps = Decode(text);
    std::size_t i = 0;
    while (i < cps.size() && IsWhite(cps[i])) {
        ++i;
    }
    bool negative = false;
    if (i < cps.size() && (cps[i] == U'-' || cps[i] == U'+')) {
        negative = cps[i] == U'-';
        ++i;
    }
    const std::size_t first = i;
    Wide value = 0;
    const Wide limit = static_cast<Wide>(std::numeric_limits<std::int64_t>::max()) + 1;
    while (i < cps.size() && IsDigit(cps[i])) {
        // From 2^63 on the value stops growing, which keeps it far inside 128 bits. The remaining
        // digits are still read, so that other text behind them is noticed.
        if (value < limit) {
            value = value * 10 + (cps[i] - U'0');
        }
        ++i;
    }
    if (i == first) {
        return std::nullopt;
    }
    while (i < cps.size() && IsWhite(cps[i])) {
        ++i;
    }
    if (i != cps.size()) {
        return std::nullopt;
    }
    // -9223372036854775808 also lands here, and the minimum returned is its exact value. The casts
    // below then only see values that fit.
    if (value > std::numeric_limits<std::int64_t>::max()) {
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
}

// Writes 203.2 as 2032e-1 and lets from_chars round once to the nearest double; converting the
// mantissa and then dividing could round twice.
double Decimal::ToDouble() const
{
    std::string text = std::to_string(Mantissa) + "e-" + std::to_string(Scale);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Rounds by formatting, then reads the text back under en-US so that the user's separators play no
// part. Infinities, NaN and text that ParseDecimal refuses give 0.
Decimal Decimal::FromDouble(double value, int digits)
{
    if (!std::isfinite(value)) {
        return {};
    }
    const auto parsed = ParseDecimal(Platform::Text::FormatFixed(value, digits), NumberCultureOf("en-US"));
    return parsed.value_or(Decimal{});
}

Decimal Decimal::FromDoubleSignificant(double value)
{
    if (!std::isfinite(value)) {
        return {};
    }
    // d.dddddddddddddde±x: 15 significant digits, whatever the C locale says.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    Wide mantissa = 0;
    // Skips the point and joins the digits: 203.19999999999998 is written 2.03200000000000e+02, so
    // the mantissa is 203200000000000 at scale 12, which Trimmed reduces to 2032 at scale 1.
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
        }
    }
    if (text.front() == '-') {
        mantissa = -mantissa;
    }
    int exponent = 0;
    // from_chars accepts a leading minus but no plus, so a plus is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // value = mantissa * 10^(exponent - 14)
    const int shift = exponent - 14;
    if (shift >= 0) {
        // The negative scale makes Bounded multiply the value out: 1e20 is 10^14 with shift 6,
        // which passes the 64-bit limit and is held there.
        return Bounded(Decimal{static_cast<std::int64_t>(mantissa), -std::min(shift, 19)});
    }
    const int scale = -shift;
    if (scale > kMaxScale) {
        const int cut = scale - kMaxScale;
        return Trimmed(cut > 19 ? 0 : mantissa / Pow10(cut), kMaxScale);
    }
    return Trimmed(mantissa, scale);
}

// Cuts toward zero for both signs: -1.29 at one decimal is -1.2, where FloorStep with factor 10
// gives -1.3.
Decimal Decimal::Truncate(int digits) const
{
    const Decimal value = Bounded(*this);
    digits = std::max(digits, 0);
    if (value.Scale <= digits) {
        return value;
    }
    const Wide mantissa = static_cast<Wide>(value.Mantissa) / Pow10(value.Scale - digits);
    return Trimmed(mantissa, digits);
}

// Floor(value * factor + delta) or Round(…) (half to even) over factor, for a
// factor of a power of ten up to 10^18: |Mantissa| * factor < 10^37 and
// |delta| * 10^Scale < 10^28, so nothing leaves the 128-bit range.
Decimal Decimal::FloorStep(std::int64_t factor, int delta) const
{
    const Decimal value = Bounded(*this);
    factor = std::clamp<std::int64_t>(factor, 1, static_cast<std::int64_t>(Pow10(kMaxScale)));
    const Wide unit = Pow10(value.Scale);
    // delta counts whole steps, so it is raised to the value's scale first. 12.345 with factor 10
    // and delta 1 gives (123450 + 1000) / 1000, floored to 124, which is 12.4.
    const Wide scaled = static_cast<Wide>(value.Mantissa) * factor + static_cast<Wide>(delta) * unit;
    return Trimmed(FloorDiv(scaled, unit), FactorScale(factor));
}

Decimal Decimal::RoundStep(std::int64_t factor, int delta) const
{
    const Decimal value = Bounded(*this);
    factor = std::clamp<std::int64_t>(factor, 1, static_cast<std::int64_t>(Pow10(kMaxScale)));
    const Wide unit = Pow10(value.Scale);
    const Wide scaled = static_cast<Wide>(value.Mantissa) * factor + static_cast<Wide>(delta) * unit;
    Wide q = FloorDiv(scaled, unit);
    const Wide remainder = scaled - q * unit;
    // After a floor division the remainder is never negative, so one test serves both signs. With
    // factor 10 and delta 0, 0.25 stays at 2 (0.2), 0.35 goes from 3 to 4 (0.4) and -0.25 from -3
    // to -2 (-0.2).
    if (remainder * 2 > unit || (remainder * 2 == unit && q % 2 != 0)) {
        ++q;
    }
    return Trimmed(q, FactorScale(factor));
}

int Decimal::Compare(const Decimal& other) const
{
    const Decimal a = Bounded(*this);
    const Decimal b = Bounded(other);
    // The larger scale makes the mantissas comparable: 12.3 and 12.25 become 1230 and 1225.
    // Differences past the 18th decimal are already cut.
    const int scale = std::max(a.Scale, b.Scale);
    const Wide left = Scaled(a, scale);
    const Wide right = Scaled(b, scale);
    return left < right ? -1 : left > right ? 1 : 0;
}

std::optional<Decimal> ParseDecimal(std::string_view text)
{
    return ParseDecimal(text, CurrentNumberCulture());
}

std::optional<Decimal> ParseDecimal(std::string_view text, const NumberCulture& culture)
{
    const std::u32string cps = Decode(text);
    std::size_t i = 0;
    const auto skipWhite = [&] {
        while (i < cps.size() && IsWhite(cps[i])) {
            ++i;
        }
    };
    skipWhite();
    bool negative = false;
    bool signed_ = false;
    if (i < cps.size() && (cps[i] == U'-' || cps[i] == U'+')) {
        negative = cps[i] == U'-';
        signed_ = true;
        ++i;
    }
    // The digits as typed, the whole part's and then the decimals; the value is
    // made of them once the text is known to be a number.
    std::string digits;
    std::size_t decimals = 0;
    // Integer part with group separators between digits.
    while (i < cps.size()) {
        if (IsDigit(cps[i])) {
            digits.push_back(static_cast<char>(cps[i]));
            ++i;
        } else if (!digits.empty() && cps[i] == culture.GroupSeparator && i + 1 < cps.size() && IsDigit(cps[i + 1])) {
            // Group sizes are not checked, only that a digit stands on both sides. That leaves a
            // trailing space to skipWhite where the space is the group separator.
            ++i;
        } else {
            break;
        }
    }
    // Needs no whole part in front: under en-US, .5 is 0.5 and 5. is 5.
    if (i < cps.size() && cps[i] == culture.DecimalSeparator) {
        ++i;
        while (i < cps.size() && IsDigit(cps[i])) {
            digits.push_back(static_cast<char>(cps[i]));
            ++decimals;
            ++i;
        }
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    // A sign behind the number counts only when none stood in front: 5- is -5, while +5- is
    // refused below.
    if (!signed_ && i < cps.size() && (cps[i] == U'-' || cps[i] == U'+')) {
        negative = cps[i] == U'-';
        ++i;
    }
    skipWhite();
    if (i != cps.size()) {
        return std::nullopt;
    }
    // Zeros at the end of the decimals go where the scale would pass its bound
    // ("0." and 64 zeros is 0) and where they would take a significant digit's
    // place; zeros in front of the first other digit are not significant.
    const std::size_t first = digits.find_first_not_of('0');
    const std::size_t last = digits.find_last_not_of('0');
    const std::size_t bound = static_cast<std::size_t>(kMaxScale);
    const std::size_t significant = first == std::string::npos ? 0 : digits.size() - first;
    const std::size_t trailingZeros = last == std::string::npos ? digits.size() : digits.size() - 1 - last;
    // 1.23 followed by 17 zeros has 19 decimals and 20 significant digits, so over is 2; without
    // two zeros, 18 digits and 17 decimals remain.
    const std::size_t over = std::max({decimals > bound ? decimals - bound : 0, significant > 18 ? significant - 18 : 0});
    // Capped by decimals, because zeros of the whole part carry value and must stay.
    const std::size_t dropped = std::min({over, trailingZeros, decimals});
    digits.resize(digits.size() - dropped);
    decimals -= dropped;
    // The inner min keeps the unsigned subtraction from wrapping for a number of zeros only, where
    // significant is 0 but dropped may not be.
    if (significant - std::min(significant, dropped) > 18 || decimals > bound) {
        return std::nullopt;
    }
    std::int64_t mantissa = 0;
    for (char digit : digits) {
        mantissa = mantissa * 10 + (digit - '0');
    }
    return Decimal{negative ? -mantissa : mantissa, static_cast<int>(decimals)};
}

// Rewrites the text with a point and no group separators and leaves the grammar to from_chars:
// under de-DE, 1.234,5e2 becomes 1234.5e2, which is 123450.
std::optional<double> ParseCultureDouble(std::string_view text)
{
    const NumberCulture& culture = CurrentNumberCulture();
    const std::u32string cps = Decode(text);
    std::string invariant;
    std::size_t i = 0;
    while (i < cps.size() && IsWhite(cps[i])) {
        ++i;
    }
    std::size_t end = cps.size();
    while (end > i && IsWhite(cps[end - 1])) {
        --end;
    }
    if (i < end && cps[i] == U'+') {
        ++i;
    }
    bool digitBefore = false;
    for (; i < end; ++i) {
        const char32_t cp = cps[i];
        if (IsDigit(cp)) {
            invariant.push_back(static_cast<char>(cp));
            digitBefore = true;
        } else if (cp == culture.DecimalSeparator) {
            invariant.push_back('.');
        } else if (cp == culture.GroupSeparator && digitBefore) {
            continue;
        } else if (cp == U'-' || cp == U'+' || cp == U'e' || cp == U'E') {
            invariant.push_back(static_cast<char>(cp));
        } else {
            return std::nullopt;
        }
    }
    if (invariant.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(invariant.data(), invariant.data() + invariant.size(), value);
    // The whole text must be consumed, which is what rejects a sign in the middle, as in 1-2.
    if (result.ec != std::errc() || result.ptr != invariant.data() + invariant.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string FormatFixed(const Decimal& value, int digits)
{
    // Half away from zero, as decimal formatting rounds; at most kMaxScale decimals.
    const Decimal bounded = Bounded(value);
    digits = std::clamp(digits, 0, kMaxScale);
    Wide mantissa = bounded.Mantissa;
    int scale = bounded.Scale;
    if (scale > digits) {
        const Wide unit = Pow10(scale - digits);
        const bool negative = mantissa < 0;
        Wide magnitude = negative ? -mantissa : mantissa;
        Wide q = magnitude / unit;
        // Works on the magnitude, so 2.5 without decimals gives 3 and -2.5 gives -3, where
        // RoundStep with factor 1 gives 2 and -2.
        if ((magnitude % unit) * 2 >= unit) {
            ++q;
        }
        mantissa = negative ? -q : q;
        scale = digits;
    }
    while (scale < digits) {
        mantissa *= 10;
        ++scale;
    }
    // The sign is taken again after rounding, so -0.04 with one decimal reads 0.0 without a minus.
    const bool negative = mantissa < 0;
    Wide magnitude = negative ? -mantissa : mantissa;
    std::string digitsText;
    do {
        digitsText.insert(digitsText.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    // Leaves a digit in front of the point: 0.05 with two decimals goes from 5 to 005 and then to
    // 0.05.
    while (static_cast<int>(digitsText.size()) <= digits) {
        digitsText.insert(digitsText.begin(), '0');
    }
    if (digits > 0) {
        digitsText.insert(digitsText.end() - digits, '.');
    }
    if (negative) {
        digitsText.insert(digitsText.begin(), '-');
    }
    return Localize(digitsText);
}

std::string FormatFixed(double value, int digits)
{
    return Localize(Platform::Text::FormatFixed(value, digits));
}

// Passes the trimmed scale as the number of decimals, so FormatFixed neither rounds nor pads: 850
// at scale 2 becomes 85 at scale 1, "8.5".
std::string FormatPlain(const Decimal& value)
{
    const Decimal bounded = Bounded(value);
    const Decimal trimmed = Trimmed(bounded.Mantissa, bounded.Scale);
    return FormatFixed(trimmed, trimmed.Scale);
}

// Without a precision, to_chars writes the shortest digits that read back as the same double.
std::string FormatPlain(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    return Localize(text);
}

}  // namespace Lumetra::Base::Model
