/*
 * Converts between markup text and values: floats, float lists, matrices, colours, resource
 * references and escaped output. Parsers return nullopt for text they do not accept and leave the
 * error report to the caller. ParseFloat is the base of the list, matrix and sc# colour parsers,
 * which reach it through ReadFloatList, while AppendFloat is its counterpart for writing. The
 * functions keep no state between calls.
 */
#include "Platform/Xps/MarkupText.h"

#include "Platform/Xps/ByteRuns.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>

namespace Platform::Xps::Markup {

void AppendFloat(std::string& out, float value)
{
    // Negative zero compares equal to zero too, so it is written as "0" and not "-0".
    if (value == 0.0f) {
        out += '0';
        return;
    }
    char buffer[64];
    // Whole numbers below 2^24 are exact in a float, and their shortest text is
    // the integer itself; printing them as integers is several times cheaper,
    // and page coordinates are often whole.
    constexpr float kExactIntegers = 16'777'216.0f;
    if (value > -kExactIntegers && value < kExactIntegers && value == std::trunc(value)) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int32_t>(value));
        out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));  // not the iterator form, which goes through replace()
        return;
    }
    // Fixed notation keeps exponents out of the text; with no precision given, to_chars writes the
    // shortest digits that read back as the same float.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        out += '0';
        return;
    }
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::string FormatFloat(float value)
{
    std::string out;
    AppendFloat(out, value);
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so a text shorter than the prefix just compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

namespace {

// Plain decimals ("-12.75", "300") whose digits make an integer below 2^24 with
// at most 10 decimals: the integer and the power of ten are exact floats, so
// one division rounds correctly, as from_chars would, at a fraction of its cost.
// Anything else is left to from_chars.
std::optional<float> ParseShortDecimal(std::string_view text)
{
    constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr std::uint32_t kExactIntegers = 1u << 24;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::uint32_t digits = 0;
    std::size_t count = 0;
    std::size_t decimals = 0;
    bool dot = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
            ++count;
            decimals += dot ? 1 : 0;
            // Testing after each digit keeps digits below 2^24 before the next multiplication, so
            // it cannot overflow 32 bits. The second test keeps decimals a valid index into the
            // table, whose last entry is 10.
            if (digits >= kExactIntegers || decimals >= std::size(kPowersOfTen)) {
                return std::nullopt;
            }
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone "-" or "." has no digits and must not pass as zero.
    if (count == 0) {
        return std::nullopt;
    }
    // "-12.75" arrives here as digits 1275 and decimals 2: 1275 / 100 = 12.75, negated below.
    float value = static_cast<float>(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text)
{
    text = Trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    // from_chars does not accept a leading plus sign.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    // An empty result here only means the short form did not fit; exponents such as "1e3" and long
    // numbers go on to from_chars.
    if (auto value = ParseShortDecimal(text)) {
        return value;
    }
    float value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return std::nullopt;
    }
    // The whole text must be consumed, so "12px" fails. from_chars also reads "inf" and "nan",
    // which the last test refuses.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

namespace {

constexpr bool IsListSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n';
}

// Calls take(value) for each number of a list separated by white space or
// commas; false as soon as one is not a number.
template <class Take>
bool ReadFloatList(std::string_view text, Take&& take)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsListSeparator(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        std::size_t start = i;
        while (i < text.size() && !IsListSeparator(text[i])) {
            ++i;
        }
        auto value = ParseFloat(text.substr(start, i - start));
        if (!value) {
            return false;
        }
        take(*value);
    }
    return true;
}

// Exactly out.size() numbers into out.
bool ReadFloats(std::string_view text, std::span<float> out)
{
    std::size_t count = 0;
    bool read = ReadFloatList(text, [&](float value) {
        // Surplus numbers are counted but not stored: seven numbers for six places stay within the
        // span and then fail the size test.
        if (count < out.size()) {
            out[count] = value;
        }
        ++count;
    });
    return read && count == out.size();
}

}  // namespace

std::optional<std::vector<float>> ParseFloatList(std::string_view text)
{
    std::vector<float> values;
    if (!ReadFloatList(text, [&](float value) { values.push_back(value); })) {
        return std::nullopt;
    }
    return values;
}

// Lets ReadAttributes check a list's length without building a vector. A nullopt result differs
// from every expected count, so malformed numbers are refused by the same comparison.
std::optional<std::size_t> CountFloatList(std::string_view text)
{
    std::size_t count = 0;
    if (!ReadFloatList(text, [&](float) { ++count; })) {
        return std::nullopt;
    }
    return count;
}

std::string FormatFloatList(const std::vector<float>& values, char separator)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += FormatFloat(values[i]);
    }
    return out;
}

std::optional<Matrix> ParseMatrix(std::string_view text)
{
    float v[6];
    // v starts uninitialised; it is read only after ReadFloats has confirmed that all six places
    // were filled.
    if (!ReadFloats(text, v)) {
        return std::nullopt;
    }
    return Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::string FormatMatrix(const Matrix& m)
{
    return FormatFloatList({m.m11, m.m12, m.m21, m.m22, m.m31, m.m32});
}

// Accepts "sc#" followed by three or four floats, or '#' followed by 3, 4, 6 or 8 hexadecimal
// digits. Any other form, ContextColor included, gives nullopt.
std::optional<Color> ParseSimpleColor(std::string_view text)
{
    text = Trim(text);
    Color color;
    if (StartsWith(text, "sc#")) {
        auto values = ParseFloatList(text.substr(3));
        if (!values || (values->size() != 3 && values->size() != 4)) {
            return std::nullopt;
        }
        color.kind = Color::Kind::ScRgb;
        std::size_t k = 0;
        // Alpha comes first when there are four values. With three, k stays 0, so red takes the
        // first value and alpha is 1.
        color.scA = values->size() == 4 ? (*values)[k++] : 1.0f;
        color.scR = (*values)[k++];
        color.scG = (*values)[k++];
        color.scB = (*values)[k++];
        return color;
    }
    if (text.empty() || text.front() != '#') {
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    auto digit = [](char c) -> std::uint32_t {
        // Setting bit 0x20 lower-cases a letter: 'B' becomes 'b', giving 11. Valid only for
        // characters that passed the isHex test.
        return static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    };
    std::uint32_t value = 0;
    for (char c : hex) {
        bool isHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!isHex) {
            return std::nullopt;
        }
        value = value << 4 | digit(c);  // only 3, 4, 6 or 8 digits are kept
    }
    if (hex.size() == 6) {
        return Color::FromArgb(0xFF000000u | value);
    }
    if (hex.size() == 8) {
        return Color::FromArgb(value);
    }
    if (hex.size() == 3 || hex.size() == 4) {
        // Three digits get an opaque alpha in front; with four, the first digit is the alpha. Each
        // digit is then doubled: "#F80" becomes 0xFF80 and then 0xFFFF8800.
        std::uint32_t argb = hex.size() == 3 ? 0xFu : 0;
        for (char c : hex) {
            argb = argb << 4 | digit(c);
        }
        std::uint32_t out = 0;
        for (int shift = 12; shift >= 0; shift -= 4) {
            std::uint32_t n = (argb >> shift) & 0xF;
            out = out << 8 | (n << 4 | n);
        }
        return Color::FromArgb(out);
    }
    return std::nullopt;
}

std::string FormatColor(const Color& color, const std::string& profileReference)
{
    switch (color.kind) {
    case Color::Kind::Srgb: {
        // "#AARRGGBB" in upper-case hexadecimal, written by hand: a page
        // writes thousands and snprintf costs a few thousand instructions each.
        static constexpr char digits[] = "0123456789ABCDEF";
        // The fill supplies the leading '#'; the loop overwrites the other eight places, two per
        // channel with the high digit first.
        std::string text(9, '#');
        const unsigned channels[] = {color.alpha, color.red, color.green, color.blue};
        for (std::size_t i = 0; i < 4; ++i) {
            text[1 + 2 * i] = digits[(channels[i] >> 4) & 0xF];
            text[2 + 2 * i] = digits[channels[i] & 0xF];
        }
        return text;
    }
    case Color::Kind::ScRgb:
        return "sc#" + FormatFloatList({color.scA, color.scR, color.scG, color.scB});
    case Color::Kind::Context:
        return "ContextColor " + profileReference + " " + FormatFloatList(color.channels);
    }
    // Opaque black, for a kind outside the three cases.
    return "#FF000000";
}

std::optional<std::string> StaticResourceKey(std::string_view text)
{
    text = Trim(text);
    // An empty text fails the prefix test first, so back() is not called on it.
    if (!StartsWith(text, "{StaticResource") || text.back() != '}') {
        return std::nullopt;
    }
    // The prefix is 15 characters and the closing brace one more. "{StaticResource Blue}" has 21,
    // so 5 are taken from position 15 and trimmed to "Blue".
    std::string_view key = Trim(text.substr(15, text.size() - 16));
    if (key.empty()) {
        return std::nullopt;
    }
    return std::string(key);
}

void AppendEscaped(std::string& out, std::string_view text)
{
    while (true) {
        // Copies the longest run that needs no escape in one go, then handles a single special
        // character. For "a<b" this appends "a", then "&lt;", and the next round appends "b" and
        // returns.
        const std::size_t plain = Detail::SpanWithout<'&', '<', '>', '"', '\t', '\n', '\r'>(text);
        out.append(text.substr(0, plain));
        if (plain == text.size()) {
            return;
        }
        switch (text[plain]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Tabs and line breaks go out as character references because an XML parser turns raw ones
        // in attribute values into spaces.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        // Only '\r' is left of the characters listed in SpanWithout; one added there needs its own
        // case here.
        default: out += "&#13;"; break;
        }
        text.remove_prefix(plain + 1);
    }
}

}  // namespace Platform::Xps::Markup
