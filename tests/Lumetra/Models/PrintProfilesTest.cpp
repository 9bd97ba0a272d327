// Which presets the application's version shows: a preset names the lowest
// version that shows it; a version that does not read shows the preset.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Lumetra/Models/PrintProfiles.h"

namespace Lumetra::Models {
namespace {

TEST(PrintProfilesTest, PresetVersionLimitAgainstTheApplicationsVersion)
{
    struct Row
    {
        const char* Current;
        std::optional<std::string> Minimum;
        bool Shown;
    };
    const Row rows[] = {
        {"1.4", "1.5", false}, {"1.5", "1.5", true},        {"2.0", "1.5", true},     {"1.10", "1.9", true},
        {"1.4", "", true},     {"1.4", std::nullopt, true}, {"1.4", "abc", true},     {"1.4", "1.4.0", false},
        {"1.4", "1", true},    {"1.4", "1.2.3.4.5", true},  {"1.4.2", "1.4.1", true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PrintProfiles::IsProfileSupportedByCurrentVersion(row.Current, row.Minimum), row.Shown)
            << row.Current << " against " << row.Minimum.value_or("<none>");
    }
}

} // namespace
} // namespace Lumetra::Models
