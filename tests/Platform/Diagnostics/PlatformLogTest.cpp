#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Diagnostics/PlatformLog.h"

TEST(PlatformLogTest, RecordsReachTheInstalledSinkUntilItIsRemoved)
{
    std::vector<std::string> records;
    Platform::SetPlatformLogSink([&](std::string_view function, std::string_view reason) {
        records.push_back(std::string(function) + "|" + std::string(reason));
    });
    Platform::PlatformLog("Generator.Build", "skipped media-type");
    Platform::SetPlatformLogSink(nullptr);
    Platform::PlatformLog("Generator.Build", "to standard error");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], "Generator.Build|skipped media-type");
}
