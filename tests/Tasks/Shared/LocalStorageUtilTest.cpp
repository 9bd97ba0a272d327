/*
 * Checks how LocalStorageUtil lays out watermark, image and custom IPP attribute values in
 * LocalSettings and reads them back. The tests save through the utility, look at the raw entries
 * with Stored, and read again through the utility; some put raw entries in place themselves to
 * show how wrong types and odd name lists are handled. Custom attributes use one entry for the
 * comma-separated names and one more entry per name for its joined keywords, so the two must
 * agree. The fixture empties the shared settings before each test.
 */
#include <gtest/gtest.h>

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Storage/LocalSettings.h"
#include "Tasks/Shared/LocalStorageUtil.h"

using namespace Platform::Ipp;
using Platform::Storage::LocalSettings;
using Platform::Storage::LocalSettingValue;
using Tasks::LocalSettingTypeError;
using Tasks::LocalStorageUtil;

namespace {

class LocalStorageUtilTest : public testing::Test
{
protected:
    void SetUp() override { LocalSettings::Values().Clear(); }

    // Reads the raw entry past the utility, so a test sees the stored type and text; the result is
    // empty when the key is missing.
    static std::optional<LocalSettingValue> Stored(const std::string& key) { return LocalSettings::Values().Lookup(key); }
};

std::vector<std::string> Keywords(const IppAttributeMap& map, const std::string& name)
{
    // A name that is not in the map makes at() throw, which fails the test instead of passing for
    // an empty list.
    return map.at(name).GetKeywordArray();
}

}  // namespace

TEST_F(LocalStorageUtilTest, WatermarkGroupsRoundTripAndReset)
{
    std::string text;
    // The starting values are ones no successful read here gives, so the 0 expected below shows
    // that a failed read resets its output.
    std::int32_t size = -1;
    double x = -1;
    double y = -1;
    EXPECT_FALSE(LocalStorageUtil::GetWatermarkTextPropertiesFromLocalStorage(text, size, x, y));
    EXPECT_EQ(size, 0);

    LocalStorageUtil::SaveWatermarkTextPropertiesToLocalStorage("CONFIDENTIAL", 48, 10.5, 20.25);
    ASSERT_TRUE(LocalStorageUtil::GetWatermarkTextPropertiesFromLocalStorage(text, size, x, y));
    EXPECT_EQ(text, "CONFIDENTIAL");
    EXPECT_EQ(size, 48);
    EXPECT_EQ(x, 10.5);
    EXPECT_EQ(y, 20.25);
    // Size is kept as a 32-bit integer and the position as doubles. The type is part of the stored
    // form, since a read with another type raises an error.
    EXPECT_TRUE(Stored("WatermarkTextSize")->Is<std::int32_t>());
    EXPECT_TRUE(Stored("WatermarkXpos")->Is<double>());

    std::string path;
    double dpiX = 0;
    double dpiY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    LocalStorageUtil::SaveImagePropertiesToLocalStorage("/data/logo.png", 96, 72, 640, 480);
    ASSERT_TRUE(LocalStorageUtil::GetImagePropertiesFromLocalStorage(path, dpiX, dpiY, width, height));
    EXPECT_EQ(path, "/data/logo.png");
    EXPECT_EQ(dpiX, 96.0);
    EXPECT_EQ(dpiY, 72.0);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // A separate bool entry marks the image group as set, beside the five values themselves.
    EXPECT_EQ(*Stored("WatermarkImageSet"), LocalSettingValue(true));

    LocalStorageUtil::ResetWatermarkTextAndImage();
    EXPECT_FALSE(LocalStorageUtil::GetWatermarkTextPropertiesFromLocalStorage(text, size, x, y));
    EXPECT_EQ(text, "");
    // After the reset the read returns false yet still fills in the old path and width. Callers
    // must go by the result and not by whether the outputs look filled.
    EXPECT_FALSE(LocalStorageUtil::GetImagePropertiesFromLocalStorage(path, dpiX, dpiY, width, height));
    EXPECT_EQ(path, "/data/logo.png");  // the image keys stay
    EXPECT_EQ(width, 640);
}

TEST_F(LocalStorageUtilTest, LookupOfAnotherTypeIsAnError)
{
    // This object works on the same store as the utility: entries inserted through it below are
    // seen by the utility's own reads.
    auto values = LocalSettings::Values();
    values.Insert("WatermarkTextSize", LocalSettingValue("48"));
    std::int32_t size = 5;
    // The text "48" is not converted to the number 48; a wrong type is an error, unlike a missing
    // key, which returns false.
    EXPECT_THROW(LocalStorageUtil::GetValueFromLocalStorage(values, "WatermarkTextSize", size), LocalSettingTypeError);

    // Starts away from zero so that the reset to the type's empty value shows; the text below
    // starts as "x" for the same reason.
    double missing = 5;
    EXPECT_FALSE(LocalStorageUtil::GetValueFromLocalStorage(values, "nothing", missing));
    EXPECT_EQ(missing, 0.0);
    std::string text = "x";
    EXPECT_FALSE(LocalStorageUtil::GetValueFromLocalStorage(values, "nothing", text));
    EXPECT_EQ(text, "");
    bool flag = true;
    values.Insert("flag", LocalSettingValue(false));
    EXPECT_TRUE(LocalStorageUtil::GetValueFromLocalStorage(values, "flag", flag));
    EXPECT_FALSE(flag);

    // The group reads raise it too.
    LocalStorageUtil::SaveWatermarkTextPropertiesToLocalStorage("A", 1, 0, 0);
    // The group was just saved whole, and this replaces its double position by an integer, so one
    // entry of the wrong type is enough to make the group read throw.
    values.Insert("WatermarkXpos", LocalSettingValue(std::int32_t{3}));
    double x = 0;
    double y = 0;
    EXPECT_THROW(LocalStorageUtil::GetWatermarkTextPropertiesFromLocalStorage(text, size, x, y),
                 LocalSettingTypeError);
}

TEST_F(LocalStorageUtilTest, CustomKeywordAttributesRoundTrip)
{
    // Expected differs from Attributes where the stored text cannot tell them apart: an array
    // without keywords is joined to "", and splitting "" gives one empty keyword. Splitting keeps
    // empty pieces, so ",z,", joined from "", "z" and "", comes back as the same three.
    const struct
    {
        const char* Name;
        IppAttributeMap Attributes;
        std::string NameList;
        std::vector<std::pair<std::string, std::string>> KeywordLists;  // as stored
        IppAttributeMap Expected;                                       // what comes back
    } cases[] = {
        {"two attributes, one without keywords",
         {{"a", IppAttributeValue::CreateKeywordArray({"x", "y"})}, {"b", IppAttributeValue::CreateKeywordArray({})}},
         "a,b",
         {{"a", "x,y"}, {"b", ""}},
         {{"a", IppAttributeValue::CreateKeywordArray({"x", "y"})}, {"b", IppAttributeValue::CreateKeywordArray({""})}}},
        {"one keyword",
         {{"smi7316-economode", IppAttributeValue::CreateKeyword("on")}},
         "smi7316-economode",
         {{"smi7316-economode", "on"}},
         {{"smi7316-economode", IppAttributeValue::CreateKeyword("on")}}},
        {"empty keywords stay", {{"c", IppAttributeValue::CreateKeywordArray({"", "z", ""})}}, "c", {{"c", ",z,"}},
         {{"c", IppAttributeValue::CreateKeywordArray({"", "z", ""})}}},
        {"nothing", {}, "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from empty settings, or entries of the case before could satisfy its
        // checks.
        LocalSettings::Values().Clear();
        LocalStorageUtil::SaveCustomIppAttributesToLocalStorage(c.Attributes);
        // The name list is written even when there are no attributes, as an empty string, so the
        // entry is there to dereference.
        EXPECT_EQ(*Stored("IppAttributeValueKeys"), LocalSettingValue(c.NameList));
        const IppAttributeMap back = LocalStorageUtil::GetCustomIppAttributesFromLocalStorage();
        EXPECT_TRUE(back == c.Expected);
        for (const auto& [name, joined] : c.KeywordLists) {
            EXPECT_EQ(Stored("IppAttributeValueKeys-" + name), LocalSettingValue(joined)) << name;
        }
    }
}

TEST_F(LocalStorageUtilTest, RefusedKindsStoreNothing)
{
    // An earlier successful save gives the refused ones something to damage; its name list must
    // still read "kept" after each attempt.
    LocalStorageUtil::SaveCustomIppAttributesToLocalStorage({{"kept", IppAttributeValue::CreateKeyword("old")}});
    const std::vector<IppAttributeValue> refused = {
        IppAttributeValue::CreateUnsupported(),
        IppAttributeValue::CreateUnknown(),
        IppAttributeValue::CreateNoValue(),
        IppAttributeValue::CreateInteger(1),
        IppAttributeValue::CreateBoolean(true),
        IppAttributeValue::CreateEnum(3),
        IppAttributeValue::CreateOctetString({1}),
        IppAttributeValue::CreateDateTime({}),
        IppAttributeValue::CreateResolution({600, 600, IppResolutionUnit::DotsPerInch}),
        IppAttributeValue::CreateRangeOfInteger({1, 2}),
        IppAttributeValue::CreateCollection({}),
        IppAttributeValue::CreateTextWithLanguage({"en", "t"}),
        IppAttributeValue::CreateNameWithLanguage({"en", "n"}),
        IppAttributeValue::CreateTextWithoutLanguage("t"),
        IppAttributeValue::CreateNameWithoutLanguage("n"),
        IppAttributeValue::CreateUri("ipp://127.0.0.1/"),
        IppAttributeValue::CreateUriSchema("ipp"),
        IppAttributeValue::CreateCharset("utf-8"),
        IppAttributeValue::CreateNaturalLanguage("en"),
        IppAttributeValue::CreateMimeMedia("application/pdf"),
    };
    for (const auto& value : refused) {
        const std::string kind(ToString(value.Kind()));
        SCOPED_TRACE(kind);
        // The keyword before the refused value is not stored either.
        const IppAttributeMap attributes{{"fine", IppAttributeValue::CreateKeyword("x")}, {"bad", value}};
        // The message is checked as well as the type, so EXPECT_THROW is not enough. Reaching
        // ADD_FAILURE means the save returned normally.
        try {
            LocalStorageUtil::SaveCustomIppAttributesToLocalStorage(attributes);
            ADD_FAILURE() << "stored";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot store IppAttributeValue of type " + kind);
        }
        EXPECT_EQ(*Stored("IppAttributeValueKeys"), LocalSettingValue("kept"));
        // No keyword entry may be left for the acceptable attribute either: the whole map is
        // refused before anything is written.
        EXPECT_FALSE(Stored("IppAttributeValueKeys-fine"));
        EXPECT_FALSE(Stored("IppAttributeValueKeys-bad"));
    }
}

TEST_F(LocalStorageUtilTest, CustomAttributesOfAnotherTypeOrListedTwice)
{
    auto values = LocalSettings::Values();
    values.Insert("IppAttributeValueKeys", LocalSettingValue(std::int32_t{1}));
    // A name list that is not a string reads as no attributes, without the error that the
    // watermark reads raise.
    EXPECT_TRUE(LocalStorageUtil::GetCustomIppAttributesFromLocalStorage().empty());

    // Empty names between and around the commas are skipped, so ",a,,b," names just a and b. The
    // entry of a holds a double and gives an attribute without keywords, while b splits "k1,k2" in
    // two.
    values.Insert("IppAttributeValueKeys", LocalSettingValue(",a,,b,"));
    values.Insert("IppAttributeValueKeys-a", LocalSettingValue(2.0));
    values.Insert("IppAttributeValueKeys-b", LocalSettingValue("k1,k2"));
    const auto back = LocalStorageUtil::GetCustomIppAttributesFromLocalStorage();
    ASSERT_EQ(back.size(), 2U);
    EXPECT_TRUE(Keywords(back, "a").empty());
    EXPECT_EQ(Keywords(back, "b"), (std::vector<std::string>{"k1", "k2"}));

    // Both names have entries, so it is the repeated a that makes the read throw; it is neither
    // merged nor dropped.
    values.Insert("IppAttributeValueKeys", LocalSettingValue("a,b,a"));
    EXPECT_THROW(LocalStorageUtil::GetCustomIppAttributesFromLocalStorage(), std::invalid_argument);
}
