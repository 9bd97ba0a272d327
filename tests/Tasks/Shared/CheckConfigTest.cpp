/*
 * Checks how saved settings are read back as numbers within a range. The simplest function tests
 * an integer, the next tests a text, and the two dictionary functions look up a key and fall back
 * to a default. In all of them the maximum comes before the minimum. The dictionary functions
 * return text, also where a length was converted to micrometres.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tasks/Shared/CheckConfig.h"

using Tasks::Shared::CheckConfig;

TEST(CheckConfigTest, IntegerChecksTakeTheMaximumFirst)
{
    // Both ends belong to the range, so 25 and 400 pass and 401 does not.
    EXPECT_TRUE(CheckConfig::IsValidIntValue(25, 400, 25));
    EXPECT_TRUE(CheckConfig::IsValidIntValue(400, 400, 25));
    EXPECT_FALSE(CheckConfig::IsValidIntValue(401, 400, 25));
    EXPECT_FALSE(CheckConfig::IsValidIntValue(30, 25, 400)); // minimum and maximum swapped: nothing fits

    // Blanks around the number and a plus sign are accepted. A fraction is not, even when it is
    // zero, and neither is a number too large for 32 bits.
    EXPECT_TRUE(CheckConfig::IsValidValue(" 30", 400, 25));
    EXPECT_TRUE(CheckConfig::IsValidValue("+30 ", 400, 25));
    EXPECT_FALSE(CheckConfig::IsValidValue("30.0", 400, 25));
    EXPECT_FALSE(CheckConfig::IsValidValue("", 400, 25));
    EXPECT_FALSE(CheckConfig::IsValidValue("99999999999", 400, 25));
}

TEST(CheckConfigTest, GetValidDictValueGivesTheSavedTextOrTheDefault)
{
    struct Case
    {
        const char* saved; // nullptr: key absent
        const char* expected;
    };
    // A valid value comes back exactly as it was saved, with its blank or leading zero, and is not
    // written anew from the number. Anything out of range, unreadable or absent gives the default.
    const Case cases[] = {
        {"401", "100"}, {"25", "25"},  {" 30", " 30"}, {"050", "050"},
        {"abc", "100"}, {"24", "100"}, {"", "100"},    {nullptr, "100"},
    };
    for (const Case& c : cases) {
        CheckConfig::SettingsMap settings;
        // Keeps the map from being empty, so the absent case tests a missing key and not a missing
        // map.
        settings.insert({"Other", "50"});
        if (c.saved != nullptr) {
            settings.insert({"PageScalingScale", c.saved});
        }
        EXPECT_EQ(CheckConfig::GetValidDictValue(&settings, "PageScalingScale", 400, 25, "100"), c.expected)
            << (c.saved ? c.saved : "(absent)");
    }
    EXPECT_EQ(CheckConfig::GetValidDictValue(nullptr, "PageScalingScale", 400, 25, "100"), "100");
}

TEST(CheckConfigTest, GetValidDictUnitValueConvertsToMicrometres)
{
    struct Case
    {
        const char* saved; // nullptr: key absent
        const char* unit;  // nullptr: key absent
        int32_t maximum;
        int32_t minimum;
        int32_t defaultValue;
        const char* expected;
    };
    // Without a unit the value counts as millimetres. For example, 8.1 inches are 205.74 mm or
    // 205740 micrometres, past 203200, so the default 0 is returned. Unreadable text becomes 0
    // before the range is tested: it passes with a minimum of 0, but with a minimum of 100 it
    // gives the default 150.
    const Case cases[] = {
        {"10", nullptr, 203200, 0, 0, "10000"},
        {"10", "UnitMm", 203200, 0, 0, "10000"},
        {"1", "UnitInch", 203200, 0, 0, "25400"},
        {"8.1", "UnitInch", 203200, 0, 0, "0"}, // 205740 is above the maximum
        {"0.0005", nullptr, 203200, 0, 0, "0"}, // half a micrometre is cut
        {"0.0015", nullptr, 203200, 0, 7, "1"},
        {"abc", nullptr, 203200, 0, 7, "0"}, // unreadable counts as 0
        {"abc", nullptr, 200, 100, 150, "150"},
        {"-1", nullptr, 203200, 0, 7, "7"},
        {"1e20", nullptr, 203200, 0, 7, "7"},           // does not fit 32 bits: out of range
        {"-1e20", nullptr, 0, -2147483647 - 1, 7, "7"}, // not the 32-bit minimum either
        // Inches are brought to two decimals of a millimetre, a half to the even neighbour.
        {"0.004921259842519685", "UnitInch", 203200, 0, 7, "120"}, // 0.125 mm
        {"0.014763779527559055", "UnitInch", 203200, 0, 7, "380"}, // 0.375 mm
        // A missing value gives the default itself, in micrometres.
        {nullptr, nullptr, 203200, 0, 100, "100"},
        {nullptr, "UnitInch", 203200, 0, 100, "100"},
    };
    for (const Case& c : cases) {
        CheckConfig::SettingsMap settings;
        if (c.saved != nullptr) {
            settings.insert({"JobDuplexBookletOffset", c.saved});
        }
        if (c.unit != nullptr) {
            settings.insert({"JobDuplexBookletOffsetUnit", c.unit});
        }
        EXPECT_EQ(CheckConfig::GetValidDictUnitValue(&settings, "JobDuplexBookletOffset",
                                                     "JobDuplexBookletOffsetUnit", c.maximum, c.minimum,
                                                     c.defaultValue),
                  c.expected)
            << (c.saved ? c.saved : "(absent)") << " " << (c.unit ? c.unit : "(no unit)");
    }
    // With no map neither key is looked up, and the default comes back as text.
    EXPECT_EQ(CheckConfig::GetValidDictUnitValue(nullptr, "A", "B", 10, 0, 3), "3");
}
