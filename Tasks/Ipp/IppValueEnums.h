#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The IPP enum values of the printer features whose translation tables are keyed
// by an enumeration. The numbers are the values sent to and received from the
// printer; for print quality, orientation and finishings they are the standard
// IPP values, the others are the maker's own attribute values.

namespace Tasks {

enum class PRINTQUALITY : std::int32_t
{
    DRAFT = 3,
    NORMAL = 4,
    HIGH = 5,
};

enum class ORIENTATION : std::int32_t
{
    PORTRAIT = 3,
    LANDSCAPE = 4,
};

enum class FINISHINGS : std::int32_t
{
    NONE = 3,
    STAPLE = 4,
    JOGOFFSET = 14,
};

enum class REDUCESMUDGE : std::int32_t
{
    OFF = 0,
    ON = 1,
};

enum class DENSITYADJUSTMENT : std::int32_t
{
    AUTO = 0,
    CUSTOM = 1,
};

enum class TONERSAVEMODE : std::int32_t
{
    OFF = 1,
    ON = 2,
};

enum class QUIETMODETYPE : std::int32_t
{
    OFF = 1,
    ON = 2,
    AUTO = 3,
};

enum class COLORMODE : std::int32_t
{
    Normal = 1,
    Vivid = 2,
    None = 3,
    Auto = 4,
};

enum class IMPROVEGRAYCOLOER : std::int32_t
{
    OFF = 1,
    IMPROVEGRAYCOLOR = 2,
};

enum class ENHANCEBLACKPRINTING : std::int32_t
{
    OFF = 1,
    ENHANCEDBLACKPRINTING = 2,
};

enum class ImprovePrintOutputType : std::int32_t
{
    Off = 1,
    ReducePaperCurl = 2,
    ImproveTonerFixing = 3,
    Auto = 4,
};

enum class AVOIDMAILBOXFULL : std::int32_t
{
    OFF = 1,
    ON = 2,
};

// Member names of the enumerations, for the text form of a key (log texts, the
// namespace rules that take a keyword). A value that is no member has its
// number as text form.
template <class E>
struct IppValueEnumNames;

#define TASKS_ENUM_NAMES(E, ...)                                                                   \
    template <>                                                                                    \
    struct IppValueEnumNames<E>                                                                    \
    {                                                                                              \
        static constexpr std::array Members = std::to_array<std::pair<E, std::string_view>>({__VA_ARGS__}); \
    }

TASKS_ENUM_NAMES(PRINTQUALITY, {PRINTQUALITY::DRAFT, "DRAFT"}, {PRINTQUALITY::NORMAL, "NORMAL"},
                 {PRINTQUALITY::HIGH, "HIGH"});
TASKS_ENUM_NAMES(ORIENTATION, {ORIENTATION::PORTRAIT, "PORTRAIT"}, {ORIENTATION::LANDSCAPE, "LANDSCAPE"});
TASKS_ENUM_NAMES(FINISHINGS, {FINISHINGS::NONE, "NONE"}, {FINISHINGS::STAPLE, "STAPLE"},
                 {FINISHINGS::JOGOFFSET, "JOGOFFSET"});
TASKS_ENUM_NAMES(REDUCESMUDGE, {REDUCESMUDGE::OFF, "OFF"}, {REDUCESMUDGE::ON, "ON"});
TASKS_ENUM_NAMES(DENSITYADJUSTMENT, {DENSITYADJUSTMENT::AUTO, "AUTO"}, {DENSITYADJUSTMENT::CUSTOM, "CUSTOM"});
TASKS_ENUM_NAMES(TONERSAVEMODE, {TONERSAVEMODE::OFF, "OFF"}, {TONERSAVEMODE::ON, "ON"});
TASKS_ENUM_NAMES(QUIETMODETYPE, {QUIETMODETYPE::OFF, "OFF"}, {QUIETMODETYPE::ON, "ON"},
                 {QUIETMODETYPE::AUTO, "AUTO"});
TASKS_ENUM_NAMES(COLORMODE, {COLORMODE::Normal, "Normal"}, {COLORMODE::Vivid, "Vivid"},
                 {COLORMODE::None, "None"}, {COLORMODE::Auto, "Auto"});
TASKS_ENUM_NAMES(IMPROVEGRAYCOLOER, {IMPROVEGRAYCOLOER::OFF, "OFF"},
                 {IMPROVEGRAYCOLOER::IMPROVEGRAYCOLOR, "IMPROVEGRAYCOLOR"});
TASKS_ENUM_NAMES(ENHANCEBLACKPRINTING, {ENHANCEBLACKPRINTING::OFF, "OFF"},
                 {ENHANCEBLACKPRINTING::ENHANCEDBLACKPRINTING, "ENHANCEDBLACKPRINTING"});
TASKS_ENUM_NAMES(ImprovePrintOutputType, {ImprovePrintOutputType::Off, "Off"},
                 {ImprovePrintOutputType::ReducePaperCurl, "ReducePaperCurl"},
                 {ImprovePrintOutputType::ImproveTonerFixing, "ImproveTonerFixing"},
                 {ImprovePrintOutputType::Auto, "Auto"});
TASKS_ENUM_NAMES(AVOIDMAILBOXFULL, {AVOIDMAILBOXFULL::OFF, "OFF"}, {AVOIDMAILBOXFULL::ON, "ON"});

#undef TASKS_ENUM_NAMES

template <class E>
concept IppValueEnum = requires { IppValueEnumNames<E>::Members; };

// The member name of a value, or its number when it is no member.
template <IppValueEnum E>
std::string EnumText(E value)
{
    for (const auto& [member, name] : IppValueEnumNames<E>::Members) {
        if (member == value) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Tasks
