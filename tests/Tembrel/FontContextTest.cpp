#include <gtest/gtest.h>

#include "Tembrel/FontContext.h"

namespace {

TEST(FontContext, PosixLocaleNamesBecomeWindowsLocaleNames)
{
    struct Row
    {
        std::string posix;
        std::optional<std::string> expected;
    } rows[] = {
        {"ja_JP.UTF-8", "ja-JP"},
        {"zh_CN", "zh-CN"},
        {"de_DE@euro", "de-DE"},
        {"C.UTF-8", "en-US"},
        {"POSIX", "en-US"},
        {"", "en-US"},
        {std::string(86, 'x'), std::nullopt}, // longer than a Windows locale name can be
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Tembrel::LocaleNameFromPosix(row.posix), row.expected) << row.posix;
    }
}

TEST(FontContext, TheSystemCatalogueListsTheInstalledCoreFonts)
{
    auto context = Tembrel::SystemFontContext();
    ASSERT_TRUE(context.catalog);
    EXPECT_NE(context.catalog->FindFamily("DejaVu Sans"), nullptr);
    EXPECT_TRUE(context.userLocale());
}

} // namespace
