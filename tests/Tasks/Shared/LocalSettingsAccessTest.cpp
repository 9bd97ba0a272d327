/*
 * Checks the typed reads and writes that LocalSettingsAccess makes on the process's LocalSettings.
 * Each test writes values under string keys and reads them back, with the right type, with another
 * type and under keys that were not written. A string read answers a mismatch or a missing key
 * with no value, while the number and bool reads answer with zero or false.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/Storage/LocalSettings.h"
#include "Tasks/Shared/LocalSettingsAccess.h"

using Platform::Storage::LocalSettings;
using Tasks::Shared::LocalSettingsAccess;

namespace {

class LocalSettingsAccessTest : public testing::Test
{
protected:
    // The settings outlive a single test, so they are emptied first; otherwise a key written by
    // one test would no longer be missing in the next.
    void SetUp() override { LocalSettings::Values().Clear(); }
};

}  // namespace

TEST_F(LocalSettingsAccessTest, KeysOfThePreviewHandOver)
{
    // The key texts are spelled out here, so changing a constant's text fails the test even where
    // writer and reader share the constant. FixDuplexSelection is stored as "FixDuplex", without
    // the last word of its name.
    EXPECT_EQ(LocalSettingsAccess::PreviewFileSection, "PreviewFile");
    EXPECT_EQ(LocalSettingsAccess::SkipPagesSection, "SkipPages");
    EXPECT_EQ(LocalSettingsAccess::PreviewCommandSection, "PreviewCommand");
    EXPECT_EQ(LocalSettingsAccess::FixDuplexSelection, "FixDuplex");
    EXPECT_EQ(LocalSettingsAccess::RotateBack, "RotateBack");
    EXPECT_EQ(LocalSettingsAccess::EvenPageRotateBack, "EvenPageRotateBack");
}

TEST_F(LocalSettingsAccessTest, ValuesKeepTheirType)
{
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewFileSection, "/tmp/preview.xps");
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::FixDuplexSelection, 1);
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::SkipPagesSection, "1");
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewCommandSection, std::string());

    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewFileSection), "/tmp/preview.xps");
    EXPECT_EQ(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::FixDuplexSelection), 1);
    // An empty string is a value; a missing key is not.
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewCommandSection), std::string());
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::RotateBack), std::nullopt);
    // The integer form has no way to say "missing": an absent key reads as 0, just as a stored 0
    // would.
    EXPECT_EQ(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::RotateBack), 0);

    // Another type reads as the empty value: the text "1" is no integer, the
    // integer 1 no string.
    EXPECT_EQ(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::SkipPagesSection), 0);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::FixDuplexSelection), std::nullopt);

    // Writing replaces a value of any type.
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::PreviewFileSection, 7);
    // The key held "/tmp/preview.xps" until the integer 7 was written; the old text must not
    // remain readable beside it.
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewFileSection), std::nullopt);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::PreviewFileSection), 7);
}

TEST_F(LocalSettingsAccessTest, GenericFormsForEveryStoredType)
{
    LocalSettingsAccess::SetSectionValue("double", 2.5);
    LocalSettingsAccess::SetSectionValue("bool", true);
    // 2 to the power of 40 does not fit in 32 bits, so the round trip shows that the full 64-bit
    // value is kept.
    LocalSettingsAccess::SetSectionValue("long", std::int64_t{1} << 40);
    LocalSettingsAccess::SetSectionValue("int", std::int32_t{-3});

    EXPECT_EQ(LocalSettingsAccess::GetSectionValue<double>("double"), 2.5);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue<bool>("bool"), true);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue<std::int64_t>("long"), std::int64_t{1} << 40);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue<std::int32_t>("int"), -3);

    // Missing or of another type: the type's empty value.
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue<double>("int"), 0.0);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue<std::int32_t>("long"), 0);
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue<bool>("missing"), false);
}

TEST_F(LocalSettingsAccessTest, GenericStringFormTellsAMissingKeyFromAnEmptyString)
{
    LocalSettingsAccess::SetSectionValue("empty", std::string());
    LocalSettingsAccess::SetSectionValue("int", std::int32_t{1});

    // As the non-generic form: a stored empty string is a value; a missing key
    // or a value of another type is none.
    const struct
    {
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"empty", std::string()},
        {"missing", std::nullopt},
        {"int", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The declared type matters: if the generic form returned a plain string, it would be
        // wrapped as a present value here and the "missing" case would fail.
        const std::optional<std::string> generic = LocalSettingsAccess::GetSectionValue<std::string>(c.key);
        EXPECT_EQ(generic, c.expected);
        EXPECT_EQ(LocalSettingsAccess::GetSectionValue(c.key), c.expected);
    }
}
