#pragma once

// How large a settings file may be, and how many entries its lists may hold:
// what the settings window lets a user make (its Add buttons stop there),
// beside the built-in samples the app ships (entries with a LangKey, a handful
// of each kind). Every read of a settings file through the YAML store keeps
// these bounds, so that an imported archive, the extension's hand-over and the
// local files are bounded alike, and a file past them reads as no record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Tasks/Shared/YamlRecords.h"

namespace Tasks::Shared {

struct YamlBounds
{
    // Exported settings files are a few kilobytes; this leaves room for a
    // great many watermarks and profiles.
    static constexpr std::uintmax_t LargestFile = 4 * 1024 * 1024;
    static constexpr std::size_t UserDefinedSizes = 20;
    static constexpr std::size_t UserDefinedColors = 20;
    static constexpr std::size_t UserProfiles = 20;
    static constexpr std::size_t UserWatermarks = 100;
    // Built-in entries of one list (the app ships at most 7 of a kind).
    static constexpr std::size_t Samples = 20;
};

namespace Detail {

// Why a list with built-in entries is past its bounds; nothing when it is not.
template <class Item>
std::optional<std::string> SampledListExceeded(const std::optional<std::vector<Item>>& list, std::size_t userLimit,
                                               const char* what)
{
    if (!list) {
        return std::nullopt;
    }
    std::size_t samples = 0;
    for (const Item& item : *list) {
        samples += item.LangKey.value_or("").empty() ? 0 : 1;
    }
    const std::size_t user = list->size() - samples;
    if (user > userLimit) {
        return std::to_string(user) + " " + what + " (at most " + std::to_string(userLimit) + ")";
    }
    if (samples > YamlBounds::Samples) {
        return std::to_string(samples) + " built-in " + what + " (at most " + std::to_string(YamlBounds::Samples) +
               ")";
    }
    return std::nullopt;
}

} // namespace Detail

// Why the record is past the bounds of its kind; nothing when it is within
// them (and for every kind without a list).
template <class Record> std::optional<std::string> YamlBoundExceeded(const Record&)
{
    return std::nullopt;
}

inline std::optional<std::string> YamlBoundExceeded(const UserDefinedSizeYamlFile& record)
{
    if (record.Paper && record.Paper->size() > YamlBounds::UserDefinedSizes) {
        return std::to_string(record.Paper->size()) + " sizes (at most " +
               std::to_string(YamlBounds::UserDefinedSizes) + ")";
    }
    return std::nullopt;
}

inline std::optional<std::string> YamlBoundExceeded(const UserDefinedColorYamlFile& record)
{
    return Detail::SampledListExceeded(record.Colors, YamlBounds::UserDefinedColors, "colours");
}

inline std::optional<std::string> YamlBoundExceeded(const WatermarkYamlFile& record)
{
    return Detail::SampledListExceeded(record.Watermark, YamlBounds::UserWatermarks, "watermarks");
}

inline std::optional<std::string> YamlBoundExceeded(const PrintProfileYamlFile& record)
{
    return Detail::SampledListExceeded(record.PrintProfileInfos, YamlBounds::UserProfiles, "profiles");
}

} // namespace Tasks::Shared
