#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Text {

// A version of two to four dot-separated non-negative numbers (major, minor,
// build, revision), parsed and ordered as .NET's System.Version: a component
// that is not given is -1 and so ranks below 0, which makes 1.2 older than
// 1.2.0 and 1.2.0 older than 1.2.0.0.
class Version
{
public:
    Version() = default;
    Version(int32_t major, int32_t minor);
    Version(int32_t major, int32_t minor, int32_t build);
    Version(int32_t major, int32_t minor, int32_t build, int32_t revision);

    // Each component is a decimal integer that may be surrounded by white space
    // and carry a sign, as .NET's invariant integer parsing allows.
    // Throws std::invalid_argument for a wrong number of components or a
    // component that is not a number, std::out_of_range for a negative
    // component or one beyond 32 bits.
    static Version Parse(std::string_view text);
    static std::optional<Version> TryParse(std::string_view text);

    int32_t Major() const { return m_major; }
    int32_t Minor() const { return m_minor; }
    int32_t Build() const { return m_build; }
    int32_t Revision() const { return m_revision; }

    // The defined components joined with ".".
    std::string ToString() const;

    friend auto operator<=>(const Version&, const Version&) = default;
    friend bool operator==(const Version&, const Version&) = default;

private:
    int32_t m_major = 0;
    int32_t m_minor = 0;
    int32_t m_build = -1;
    int32_t m_revision = -1;
};

}  // namespace Platform::Text
