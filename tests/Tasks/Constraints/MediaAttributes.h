/*
 * Turns plain numbers and strings into the nested IPP attribute values a printer would report for
 * its media, and gives tests access to the text log. Sizes made by FixedSize or RangeSize go into
 * an Entry, Database builds the entries into one collection array, and Printer wraps the finished
 * attributes in a shared constant map. The log helpers are separate from this and depend on order:
 * the switch has to be thrown before anything else in the process creates the logger, and only
 * then can the log be read for expected records.
 */
#pragma once

// Builders of printer media attributes for the paper-size and media-rule tests,
// and the log switch that lets those tests read the records they expect.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing::Media {

using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValue;
using Platform::Ipp::IppIntegerRange;

inline IppAttributeMap FixedSize(int x, int y)
{
    return {{"x-dimension", IppAttributeValue::CreateInteger(x)},
            {"y-dimension", IppAttributeValue::CreateInteger(y)}};
}

// Uses the same two keys as FixedSize, but with ranges as values, so a reader of the entry tells a
// custom size from a fixed one by the value type alone.
inline IppAttributeMap RangeSize(int xMin, int xMax, int yMin, int yMax)
{
    return {{"x-dimension", IppAttributeValue::CreateRangeOfInteger({xMin, xMax})},
            {"y-dimension", IppAttributeValue::CreateRangeOfInteger({yMin, yMax})}};
}

// One media-col-database entry; margins in the printer's unit (hundredths of
// a millimetre), in the order top, bottom, left, right.
struct Entry
{
    // Every field is optional, and an unset one leaves its attribute out entirely. This lets a
    // test describe a printer that does not report, say, a media type, which differs from
    // reporting an empty one.
    std::optional<IppAttributeMap> size = std::nullopt;
    std::optional<std::string> type = std::nullopt;
    std::optional<std::string> source = std::nullopt;
    std::optional<std::array<int, 4>> margins = std::nullopt;
    std::optional<std::string> feedDirection = std::nullopt;
    std::optional<int> feedOrientation = std::nullopt;

    IppAttributeMap Build() const
    {
        IppAttributeMap entry;
        if (size) {
            entry.emplace("media-size", IppAttributeValue::CreateCollection(*size));
        }
        if (type) {
            entry.emplace("media-type", IppAttributeValue::CreateKeyword(*type));
        }
        if (source) {
            entry.emplace("media-source", IppAttributeValue::CreateKeyword(*source));
        }
        if (margins) {
            // The names must stay in the order of the margins array, because they are paired by
            // index: {1, 2, 3, 4} gives top 1, bottom 2, left 3 and right 4.
            const char* names[] = {"media-top-margin", "media-bottom-margin", "media-left-margin",
                                   "media-right-margin"};
            for (int i = 0; i < 4; ++i) {
                entry.emplace(names[i], IppAttributeValue::CreateInteger((*margins)[i]));
            }
        }
        // The nested collection is created as soon as one of the two feed values is set and then
        // holds just the values given, so it is never added empty.
        if (feedDirection || feedOrientation) {
            IppAttributeMap properties;
            if (feedDirection) {
                properties.emplace("media-source-feed-direction",
                                   IppAttributeValue::CreateKeyword(*feedDirection));
            }
            if (feedOrientation) {
                properties.emplace("media-source-feed-orientation",
                                   IppAttributeValue::CreateInteger(*feedOrientation));
            }
            entry.emplace("media-source-properties", IppAttributeValue::CreateCollection(properties));
        }
        return entry;
    }
};

inline IppAttributeValue Database(const std::vector<Entry>& entries)
{
    std::vector<IppAttributeMap> collections;
    for (const Entry& entry : entries) {
        collections.push_back(entry.Build());
    }
    return IppAttributeValue::CreateCollectionArray(collections);
}

inline IppAttributeValue Keywords(std::vector<std::string> values)
{
    return IppAttributeValue::CreateKeywordArray(std::move(values));
}

inline IppAttributeValue Sizes(std::vector<IppAttributeMap> values)
{
    return IppAttributeValue::CreateCollectionArray(std::move(values));
}

inline std::shared_ptr<const IppAttributeMap>
Printer(std::initializer_list<IppAttributeMap::value_type> attributes)
{
    return std::make_shared<const IppAttributeMap>(attributes);
}

// Switches the extension task's text log on for this test process, before the
// logger is first made; the records then land in the current data folder.
inline void SwitchChangePrintQueueLogOn()
{
    // The static initialiser runs once per process, however many tests call this. Its steps depend
    // on each other: the folder must exist before the file can be written, and the file must be
    // there before GetInstance makes the logger.
    static const bool written = [] {
        const auto folder = Platform::Storage::AppData::LocalFolder();
        std::filesystem::create_directories(folder);
        WriteFile(folder / "LogSetting.txt", "ChangePrintQueue=1\r\n");
        return Tasks::Shared::DebugUtil::GetInstance().IsOutputLogFile(
            Tasks::Shared::LogName::CHANGEPRINTERQUEUE);
    }();
    (void)written;
}

// The extension task's text log as it stands.
inline std::string ChangePrintQueueLog()
{
    // Reads the whole file at each call, with the records of earlier tests included. To look at
    // one step only, note the size before it and cut the text there afterwards.
    return ReadFile(
        Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(Tasks::Shared::LogName::CHANGEPRINTERQUEUE));
}

} // namespace Lumetra::Testing::Media
