/*
 * Converts between text and numbers without consulting the C locale, and rounds or cuts doubles.
 * Both parsers trim white space, take off one sign, check the remaining characters themselves and
 * apply the sign at the end. Failure is an empty optional, not an exception. The functions share
 * no state and can be called in any order.
 */
#include "Platform/Text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Platform::Text {

namespace {

bool IsNumberWhiteSpace(char c)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimWhiteSpace(std::string_view text)
{
    while (!text.empty() && IsNumberWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsNumberWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<int32_t> ParseInt32(std::string_view text)
{
    text = TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches empty or blank text and a sign with nothing after it.
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // The limit is one above the int32 maximum, because -2147483648 has that magnitude.
        // Testing after each digit also keeps the 64-bit sum from overflowing on long input.
        if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // 2147483648 passes the loop but is refused here unless it had a minus sign.
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<double> ParseDouble(std::string_view text)
{
    text = TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Check the shape ourselves: from_chars would also take "inf", "nan" and
    // hexadecimal forms, which are not numbers in a settings file.
    size_t i = 0;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." fails.
    size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        // An exponent mark needs digits: "1e" and "1e+" are refused.
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    // Anything left over, as in "1.2.3" or "1 2", makes the whole text invalid.
    if (i != text.size()) {
        return std::nullopt;
    }
    std::string buffer(text);
    // Turns ".5" into "0.5"; front() is valid because at least one digit was found.
    if (buffer.front() == '.') {
        buffer.insert(buffer.begin(), '0');
    }
    double value = 0;
    const auto [end, error] = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // Text of the right shape can still be too large, such as "1e999".
    if (error != std::errc() || end != buffer.data() + buffer.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // Negating the finished value keeps the sign of zero: "-0" gives -0.0.
    return negative ? -value : value;
}

double RoundHalfToEven(double value, int digits)
{
    if (!std::isfinite(value)) {
        return value;
    }
    if (digits < 0) {
        digits = 0;
    }
    if (digits > 15) {
        digits = 15;
    }
    // Values this large have no fractional digits left to round.
    if (std::fabs(value) >= 1e16) {
        return value;
    }
    // With the limits above, the product stays below about 1e31 and cannot overflow.
    const double scale = std::pow(10.0, digits);
    // nearbyint rounds ties to even in the default rounding mode.
    return std::nearbyint(value * scale) / scale;
}

std::optional<int32_t> TruncateToInt32(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Cutting comes before the range test, so 2147483647.9 is accepted as 2147483647. The test
    // must precede the cast, which is undefined for values that do not fit.
    const double cut = std::trunc(value);
    if (cut < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        cut > static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<int32_t>(cut);
}

std::string FormatFixed(double value, int digits)
{
    if (digits < 0) {
        digits = 0;
    }
    // With 99 decimals the longest finite text has a sign, 309 whole digits, a point and the
    // decimals, 410 characters in all, which fits the first buffer.
    if (digits > 99) {
        digits = 99;
    }
    // to_chars is exact and ignores the C locale (snprintf would write a
    // decimal comma under some locales).
    std::string text(512, '\0');
    for (;;) {
        const auto [end, error] =
            std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, digits);
        if (error == std::errc()) {
            // to_chars writes no terminator, so the returned end pointer sets the length.
            text.resize(static_cast<size_t>(end - text.data()));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

} // namespace Platform::Text
