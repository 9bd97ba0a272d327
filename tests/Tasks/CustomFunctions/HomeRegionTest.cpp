// Where the custom functions take the home region from, and how a user text
// of the ticket (Base64 of UTF-16LE) is read.

#include "CustomFunctionsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Tasks/CustomFunctions/HomeRegion.h"
#include "Tasks/CustomFunctions/TicketText.h"

namespace {

using namespace Lumetra::Testing::CustomFunctions;

// Each row gives the three sources and the region they must produce. The setting beats both locale
// variables (row 1), LC_ALL beats LANG (row 2), and LANG counts when LC_ALL is absent (row 3).
TEST(HomeRegionTest, SettingThenLocaleThenUnitedStates)
{
    struct Case
    {
        std::optional<std::string> Setting;
        std::optional<std::string> All;
        std::optional<std::string> Lang;
        std::string Expected;
    };
    // In the fourth row LC_ALL is present but names no region. The answer is US, not CN, so a set
    // LC_ALL hides LANG even when nothing can be read from it.
    const Case cases[] = {
        {"JP", "de_DE.UTF-8", "fr_FR", "JP"},
        {std::nullopt, "ja_JP.UTF-8", "fr_FR", "JP"},
        {std::nullopt, std::nullopt, "tr_TR.UTF-8", "TR"},
        {std::nullopt, "C.UTF-8", "zh_CN", "US"},
        {std::nullopt, std::nullopt, std::nullopt, "US"},
    };
    for (const Case& row : cases) {
        // All three variables are given on each pass, absent ones as nullopt, so a row does not
        // depend on the locale of the machine running the test. The objects live for one pass of
        // the loop.
        const ScopedEnvironment setting("LUMETRA_HOME_REGION", row.Setting);
        const ScopedEnvironment all("LC_ALL", row.All);
        const ScopedEnvironment lang("LANG", row.Lang);
        EXPECT_EQ(Tasks::CustomFunctions::HomeRegion(), row.Expected)
            << row.All.value_or("-") << " " << row.Lang.value_or("-");
    }
}

TEST(HomeRegionTest, LanguageOfTheRegion)
{
    using Tasks::CustomFunctions::RegionLanguage;
    EXPECT_EQ(RegionLanguage("JP"), "ja-JP");
    EXPECT_EQ(RegionLanguage("TR"), "tr-TR");
    EXPECT_EQ(RegionLanguage("CA"), "fr-CA");
    // Codes are matched with their case: "jp" is unknown although "JP" is Japanese, and an unknown
    // or empty code gets en-US.
    EXPECT_EQ(RegionLanguage("jp"), "en-US");
    EXPECT_EQ(RegionLanguage("AU"), "en-US");
    EXPECT_EQ(RegionLanguage(""), "en-US");
}

TEST(TicketTextTest, UserTextsAreBase64OfUtf16)
{
    using Tasks::CustomFunctions::TicketText::DecodeUtf16Base64;
    EXPECT_EQ(DecodeUtf16Base64(Utf16Base64("CONFIDENTIAL")), "CONFIDENTIAL");
    EXPECT_EQ(DecodeUtf16Base64(Utf16Base64("社外秘 😀,255")), "社外秘 😀,255");
    EXPECT_EQ(DecodeUtf16Base64(""), "");
    // The Base64 stands for the bytes 4E 00 6F 00 6E 00 65 00, low byte first, which makes this a
    // check against a fixed text and not only a round trip through the helper.
    EXPECT_EQ(DecodeUtf16Base64("TgBvAG4AZQA="), "None");
    // Not Base64, or bytes that are no whole UTF-16 units.
    for (const std::string text : {"TgBvAG4AZQA", "TgBv AG4AZQA=", "Tg*vAG4AZQA=", "QQ==", "QUJD", "===="}) {
        // The first text lacks its padding, the next two hold a character outside the alphabet,
        // and the last is padding alone. "QQ==" is valid Base64 but gives one byte and "QUJD"
        // gives three, and an odd count cannot fill two-byte units.
        EXPECT_EQ(DecodeUtf16Base64(text), std::nullopt) << text;
    }
    // A lone surrogate reads as the replacement character.
    EXPECT_EQ(DecodeUtf16Base64("ANg="), "\xEF\xBF\xBD");
}

} // namespace
