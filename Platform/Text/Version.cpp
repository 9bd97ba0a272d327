/*
 * Parses, checks and prints dotted version numbers. Parse splits the text at the dots, checks the
 * number of parts and hands each to ParseComponent, which throws on bad input; TryParse turns
 * those exceptions into an empty result. The constructors refuse negative values too, so -1 is
 * left to mean an absent component, and ToString relies on that.
 */
#include "Platform/Text/Version.h"

#include <limits>
#include <stdexcept>
#include <vector>

namespace Platform::Text {
namespace {

constexpr const char* kWrongLength = "Version string portion was too short or too long.";
constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kTooLarge = "Value was either too large or too small for an Int32.";
constexpr const char* kNegative = "Version's parameters must be greater than or equal to zero.";

bool IsWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void RequireNonNegative(int32_t value)
{
    if (value < 0) {
        throw std::out_of_range(kNegative);
    }
}

// One component: optional white space, an optional sign, digits, optional white space.
int32_t ParseComponent(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsWhite(text[pos])) {
        ++pos;
    }
    size_t end = text.size();
    while (end > pos && IsWhite(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Reached by empty, all-white and sign-only text.
    if (pos == end) {
        throw std::invalid_argument(kBadFormat);
    }
    int64_t value = 0;
    for (; pos < end; ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') {
            throw std::invalid_argument(kBadFormat);
        }
        value = value * 10 + (c - '0');
        // Checked at each digit, so value cannot overflow however long the text is. The bound is
        // 2147483648, one above the maximum, because a minus sign may still make that a 32-bit
        // number.
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) {
            throw std::out_of_range(kTooLarge);
        }
    }
    if (negative) {
        value = -value;
    }
    // Catches 2147483648 without a minus sign, which the loop lets pass.
    if (value > std::numeric_limits<int32_t>::max()) {
        throw std::out_of_range(kTooLarge);
    }
    // "-0" is 0 and passes; "-5" ends here.
    if (value < 0) {
        throw std::out_of_range(kNegative);
    }
    return static_cast<int32_t>(value);
}

}  // namespace

Version::Version(int32_t major, int32_t minor) : m_major(major), m_minor(minor)
{
    RequireNonNegative(major);
    RequireNonNegative(minor);
}

Version::Version(int32_t major, int32_t minor, int32_t build)
    : m_major(major), m_minor(minor), m_build(build)
{
    RequireNonNegative(major);
    RequireNonNegative(minor);
    RequireNonNegative(build);
}

Version::Version(int32_t major, int32_t minor, int32_t build, int32_t revision)
    : m_major(major), m_minor(minor), m_build(build), m_revision(revision)
{
    RequireNonNegative(major);
    RequireNonNegative(minor);
    RequireNonNegative(build);
    RequireNonNegative(revision);
}

Version Version::Parse(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        // Empty pieces are kept: "1..2" gives "1", "" and "2", and the empty one then fails in
        // ParseComponent.
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) {
        throw std::invalid_argument(kWrongLength);
    }
    // Starts from the defaults, so a build or revision that is not given stays -1.
    Version version;
    version.m_major = ParseComponent(parts[0]);
    version.m_minor = ParseComponent(parts[1]);
    if (parts.size() > 2) {
        version.m_build = ParseComponent(parts[2]);
    }
    if (parts.size() > 3) {
        version.m_revision = ParseComponent(parts[3]);
    }
    return version;
}

std::optional<Version> Version::TryParse(std::string_view text)
{
    try {
        // Any std::exception counts as failure, so the caller cannot tell a bad format from a
        // value out of range.
        return Parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Version::ToString() const
{
    std::string text = std::to_string(m_major) + "." + std::to_string(m_minor);
    // Revision is tested only inside, as it is never set without a build.
    if (m_build >= 0) {
        text += "." + std::to_string(m_build);
        if (m_revision >= 0) {
            text += "." + std::to_string(m_revision);
        }
    }
    return text;
}

}  // namespace Platform::Text
