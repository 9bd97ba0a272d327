// The watermark function: its PDC features, and the two watermarks a job's
// ticket chooses from the stored records (first page and the others), with
// positions, fonts, colours and the picture copy kept inside its folder.

#include "CustomFunctionsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Imaging/ImagingTestSupport.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::CustomFunctions;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::WatermarkYamlFile;
using Tasks::Shared::WatermarkYamlItem;
using Tasks::Shared::YamlFileUtil;
using Tembrel::WaterMarkSettings;
using Tembrel::WaterMarkType;

TEST(WatermarkPdcTest, WritesTheTwentyTwoFeaturesInOrder)
{
    const PatchedPdc documents = CustomPdc("US");
    // The last name, PageHeaderFooter, is not a watermark feature. It is listed to pin down what
    // comes directly after PageBmpLightness. The spelling "Postion" is part of the element names
    // and has to stay as it is.
    const std::vector<std::string> expected = {
        "psk:PageWatermark",
        "qvpsk:PageLayoutOrder",
        "qvpsk:PageOutlineTxt",
        "qvpsk:PageCustomSettings",
        "qvpsk:PageCustomWatermarkSettingsFirst",
        "qvpsk:PageCustomWatermarkSettingsOther",
        "qvpsk:PageWatermarkSettingPreviewText",
        "qvpsk:PageWatermarkTitle",
        "qvpsk:PageWatermarkPreviewText",
        "qvpsk:PageAutomaticallyCentered",
        "qvpsk:PageWatermarkPostionX",
        "qvpsk:PageWatermarkPostionY",
        "qvpsk:PageWatermarkAngle",
        "qvpsk:PageWatermarkStyle",
        "qvpsk:PageWatermarkText",
        "qvpsk:PageWatermarkFontStyle",
        "qvpsk:PageWatermarkFontSize",
        "qvpsk:PageWatermarkFontColor",
        "qvpsk:PageWatermarkDarkness",
        "qvpsk:PageWatermarkFileName",
        "qvpsk:PageWatermarkScaling",
        "qvpsk:PageBmpLightness",
        "qvpsk:PageHeaderFooter",
    };
    const std::vector<std::string> children = documents.RootChildren();
    // The comparison starts at the first watermark feature, so children written before it do not
    // matter.
    const auto start = std::find(children.begin(), children.end(), "psk:PageWatermark");
    ASSERT_NE(start, children.end());
    // Without this stop the range built in the next line could run past the end of the children.
    ASSERT_GE(children.end() - start, static_cast<long>(expected.size()));
    // Compares one unbroken run, so an extra element between two features fails as well as a
    // missing or misplaced one.
    EXPECT_EQ(std::vector<std::string>(start, start + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(documents.Select("/*/psk:PageWatermark").size(), 1u);

    // Each entry is an option with its default mark, "=true" for the one chosen when nothing is
    // saved. The order of the options is checked along with the marks.
    EXPECT_EQ(documents.Options("psk:PageWatermark"),
              (std::vector<std::string>{"qvpsk:Off=true", "qvpsk:On=false"}));
    EXPECT_EQ(documents.Options("qvpsk:PageLayoutOrder"),
              (std::vector<std::string>{"qvpsk:Background=true", "qvpsk:Foreground=false"}));
    EXPECT_EQ(documents.Options("qvpsk:PageWatermarkStyle"),
              (std::vector<std::string>{"qvpsk:UseText=true", "qvpsk:UseImageFile=false"}));
    EXPECT_EQ(documents.Options("qvpsk:PageWatermarkFontStyle"),
              (std::vector<std::string>{"qvpsk:Regular=true", "qvpsk:Bold=false", "qvpsk:Italic=false",
                                        "qvpsk:BoldItalic=false"}));
    // The psftype attribute has to be present on both levels, Feature on the outer element and
    // Option on the inner one.
    EXPECT_TRUE(
        documents.One("/*/psk:PageWatermark[@psf2:psftype='Feature']/qvpsk:On[@psf2:psftype='Option']"));

    struct Parameter
    {
        std::string Name;
        std::vector<std::string> Properties;
    };
    // Properties are compared in order, the maximum before the minimum. For the font size and the
    // scaling the default is the minimum itself, 8 and 25. The file name may be 259 characters
    // long, the other texts here 256.
    const Parameter parameters[] = {
        {"PageWatermarkPostionX",
         {"MaxValue=100", "MinValue=-100", "DataType=xsd:integer", "DefaultValue=0"}},
        {"PageWatermarkPostionY",
         {"MaxValue=100", "MinValue=-100", "DataType=xsd:integer", "DefaultValue=0"}},
        {"PageWatermarkAngle", {"MaxValue=359", "MinValue=0", "DataType=xsd:integer", "DefaultValue=0"}},
        {"PageWatermarkFontSize", {"MaxValue=255", "MinValue=8", "DataType=xsd:integer", "DefaultValue=8"}},
        {"PageWatermarkDarkness", {"MaxValue=100", "MinValue=0", "DataType=xsd:integer", "DefaultValue=100"}},
        {"PageWatermarkScaling", {"MaxValue=999", "MinValue=25", "DataType=xsd:integer", "DefaultValue=25"}},
        {"PageBmpLightness", {"MaxValue=100", "MinValue=0", "DataType=xsd:integer", "DefaultValue=0"}},
        {"PageWatermarkFileName", {"MaxLength=259", "MinLength=0", "DataType=xsd:string", "DefaultValue="}},
        {"PageCustomWatermarkSettingsFirst",
         {"MaxLength=256", "MinLength=0", "DataType=xsd:string", "DefaultValue="}},
        {"PageWatermarkFontColor", {"MaxLength=256", "MinLength=0", "DataType=xsd:string", "DefaultValue="}},
    };
    for (const Parameter& parameter : parameters) {
        EXPECT_EQ(documents.Properties("qvpsk:" + parameter.Name), parameter.Properties) << parameter.Name;
    }
    // The type is checked as an attribute of the property element, apart from the DataType
    // property in the table above.
    EXPECT_TRUE(documents.One("/*/qvpsk:PageWatermarkAngle/psf:MaxValue[@psf2:psftype='Property']"
                              "[@xsi:type='xsd:integer']"));
    EXPECT_TRUE(documents.One("/*/qvpsk:PageWatermarkText/psf:DefaultValue[@xsi:type='xsd:string']"));
}

// Four switches take their default from the saved settings: PageWatermark, PageLayoutOrder,
// PageOutlineTxt and PageCustomSettings. The last two rows save values for other features and find
// the fixed defaults unchanged.
TEST(WatermarkPdcTest, SavedSettingsChooseTheFirstFourDefaultsOnly)
{
    struct Case
    {
        SavedSettings Saved;
        std::string Feature;
        std::vector<std::string> Options;
    };
    // Saved values are compared with their case. In the second row "on" matches neither option, so
    // both marks are false and the feature is left without a default; it does not fall back to
    // Off.
    const Case cases[] = {
        {{{"PageWatermark", "On"}}, "psk:PageWatermark", {"qvpsk:Off=false", "qvpsk:On=true"}},
        {{{"PageWatermark", "on"}}, "psk:PageWatermark", {"qvpsk:Off=false", "qvpsk:On=false"}},
        {{{"PageLayoutOrder", "Foreground"}},
         "qvpsk:PageLayoutOrder",
         {"qvpsk:Background=false", "qvpsk:Foreground=true"}},
        {{{"PageOutlineTxt", "On"}}, "qvpsk:PageOutlineTxt", {"qvpsk:Off=false", "qvpsk:On=true"}},
        {{{"PageCustomSettings", "On"}}, "qvpsk:PageCustomSettings", {"qvpsk:Off=false", "qvpsk:On=true"}},
        // The fixed defaults stay whatever is saved.
        {{{"PageAutomaticallyCentered", "On"}},
         "qvpsk:PageAutomaticallyCentered",
         {"qvpsk:Off=true", "qvpsk:On=false"}},
        {{{"PageWatermarkStyle", "UseImageFile"}},
         "qvpsk:PageWatermarkStyle",
         {"qvpsk:UseText=true", "qvpsk:UseImageFile=false"}},
    };
    for (const Case& row : cases) {
        // Every row builds a new document from its own saved settings, so no row sees the choice
        // of another.
        EXPECT_EQ(CustomPdc("US", &row.Saved).Options(row.Feature), row.Options) << row.Feature;
    }
}

// A complete text record that tests change field by field. Title is what the ticket refers to and
// Text is what gets printed; they differ in the tests so that a mix-up of the two shows.
WatermarkYamlItem TextRecord(const std::string& title, const std::string& text)
{
    WatermarkYamlItem item;
    item.WatermarkStyle = "Use Text";
    item.Title = title;
    item.Text = text;
    item.Font = "DejaVu Sans";
    item.Style = "Bold";
    item.Size = 72;
    // Used for the colour on a monochrome printer, while ChooseColor is used on a colour one. The
    // field name is spelled this way in the record type.
    item.Drakness = 50;
    // A decimal number held as text: 12566463 is BFBFBF in hexadecimal, a light grey.
    item.ChooseColor = "12566463";
    // With this address and an empty GuidFileName no picture is prepared for a text record. The
    // picture tests put a path here, and then GuidFileName has to be a usable file name.
    item.FileAddress = "空欄";
    item.GuidFileName = "";
    item.Transparency = 30;
    item.Scaling = 100;
    item.PointX = 0;
    item.PointY = 0;
    item.Angle = 45;
    return item;
}

// Sets up stored records and tickets for the watermark lookup. A test writes a records file,
// builds a ticket with Choice, calls SetWatermarkToXps and reads the two results, mostly through
// Describe.
class WatermarkJobTest : public ::testing::Test
{
  protected:
    static void WriteRecords(const std::string& fileName, const std::vector<WatermarkYamlItem>& records)
    {
        // The file holds just the given records, in their order. The order matters, because the
        // default watermark is picked by position and the earlier of two equal titles wins.
        WatermarkYamlFile file;
        file.Watermark = records;
        YamlFileUtil::SaveYamlContentFromPath(Tasks::Shared::LogName::NOTOUTPUT,
                                              YamlFileUtil::GetYamlPath(fileName), file);
    }

    // The ticket's choice: custom settings On/Off, first and other titles
    // (none: parameter absent).
    static std::string Choice(const std::string& custom, const std::optional<std::string>& first,
                              const std::optional<std::string>& other)
    {
        // The layout order and outline switches are selected against their defaults, Background
        // and Off, so a test can tell a value read from the ticket from a default.
        std::string content =
            Select("psk:PageWatermark", "qvpsk:On") + Select("qvpsk:PageCustomSettings", "qvpsk:" + custom) +
            Select("qvpsk:PageLayoutOrder", "qvpsk:Foreground") + Select("qvpsk:PageOutlineTxt", "qvpsk:On");
        // nullopt leaves the parameter out, while an empty string writes it with an empty value.
        // The lookup treats both as no choice made, and the tables keep them apart to show it.
        if (first.has_value()) {
            content += StringParameter("qvpsk:PageCustomWatermarkSettingsFirst", Utf16Base64(*first));
        }
        if (other.has_value()) {
            content += StringParameter("qvpsk:PageCustomWatermarkSettingsOther", Utf16Base64(*other));
        }
        return content;
    }

    // "<text>" of a watermark on, "none" of one off, "blank" of one on
    // without type (a first page left empty).
    static std::string Describe(const WaterMarkSettings& settings)
    {
        // Something switched off should carry no type. If it does, "off?" comes out, which no test
        // expects, so the comparison fails and shows the odd state.
        if (!settings.isWaterMark) {
            return settings.type == WaterMarkType::None ? "none" : "off?";
        }
        if (settings.type == WaterMarkType::None) {
            return "blank";
        }
        // The settings hold the text in UTF-16, while the expectations are UTF-8. An image
        // watermark would also come out here as its text, so the picture tests check the type
        // directly.
        return Platform::Text::Utf16ToUtf8(settings.textSettings.text);
    }

    // Keeps the records, pictures and logs of a test in its own data home.
    ScopedDataHome m_home;
    // Fixes the region, which decides the records file used. With US it is
    // WatermarkSampleFileOther.yml, whatever locale the machine has.
    ScopedHomeRegion m_region{"US"};
};

TEST_F(WatermarkJobTest, ChoosesTheWatermarksOfTheFirstAndTheOtherPages)
{
    // DRAFT appears twice with different texts, to show which one a title finds. The first of them
    // is also the second record of the file, which is the one used as default.
    WriteRecords("WatermarkSampleFileOther.yml",
                 {TextRecord("CONFIDENTIAL", "Confidential"), TextRecord("DRAFT", "Draft"),
                  TextRecord("COPY", "Copy"), TextRecord("DRAFT", "Second draft")});
    struct Case
    {
        std::string Custom;
        std::optional<std::string> First;
        std::optional<std::string> Other;
        // With custom settings On, element 0 holds the watermark of the other pages and element 1
        // that of the first page. With Off, the first title applies to all pages, stands in
        // element 0, and element 1 is off.
        std::string Element0;
        std::string Element1;
    };
    // With Off the other title is ignored: "None" with "COPY" gives nothing at all. With On,
    // "None" for the first page beside a real other title gives "blank", a watermark that is on
    // but empty. An unknown first title gives "none" in the same place. An empty choice takes the
    // second record, "Draft", in either mode.
    const Case cases[] = {
        {"Off", "None", "COPY", "none", "none"},
        {"Off", "COPY", "None", "Copy", "none"},
        {"Off", "", "None", "Draft", "none"},
        {"Off", std::nullopt, std::nullopt, "Draft", "none"},
        {"Off", "MISSING", "COPY", "none", "none"},
        {"On", "None", "None", "none", "none"},
        {"On", "None", "COPY", "Copy", "blank"},
        {"On", "COPY", "None", "none", "Copy"},
        {"On", "CONFIDENTIAL", "COPY", "Copy", "Confidential"},
        {"On", "", "", "Draft", "Draft"},
        // Two records of one title: the earlier one.
        {"On", "COPY", "DRAFT", "Draft", "Copy"},
        {"On", "MISSING", "COPY", "Copy", "none"},
    };
    const PatchedPdc documents = CustomPdc("US");
    // The fixed moment replaces the clock, so nothing in the result depends on when the test runs.
    const Watermark watermark("US", FixedMoment);
    for (const Case& row : cases) {
        auto ticket = Ticket(documents, Choice(row.Custom, row.First, row.Other));
        // The caller asks for the switch separately. SetWatermarkToXps does not need it to be On,
        // as the garbled ticket in the region test shows.
        ASSERT_TRUE(watermark.GetWatermarkIsChecked(ticket));
        const auto result = watermark.SetWatermarkToXps(ticket, "Office");
        const std::string label = row.Custom + " " + row.First.value_or("-") + " " + row.Other.value_or("-");
        EXPECT_EQ(Describe(result[0]), row.Element0) << label;
        EXPECT_EQ(Describe(result[1]), row.Element1) << label;
        // Both flags come from the ticket and are set on both elements, even on those that are
        // off.
        for (const WaterMarkSettings& settings : result) {
            EXPECT_TRUE(settings.isBringToFront) << label;
            EXPECT_TRUE(settings.isInOutlineText) << label;
        }
    }
    // No first choice at all with custom settings On is the default record too.
    auto switchedOff = Ticket(documents, "");
    // The ticket chooses nothing here, so the three questions are answered with no.
    EXPECT_FALSE(watermark.GetWatermarkIsChecked(switchedOff));
    EXPECT_FALSE(watermark.GetIsBringToFront(switchedOff));
    EXPECT_FALSE(watermark.GetIsInOutlineText(switchedOff));
}

TEST_F(WatermarkJobTest, RecordValuesBecomeTheSettings)
{
    // The two records lie at opposite corners, so a swapped or unturned axis would show in the
    // origins.
    WatermarkYamlItem left = TextRecord("LEFT", "Left");
    left.PointX = -100;
    left.PointY = -100;
    left.Style = "BoldItalic";
    // 300 does not fit into one byte: 300 - 256 = 44, the size expected below. No error is raised
    // for it.
    left.Size = 300; // kept in one byte as the engine's field is
    WatermarkYamlItem right = TextRecord("RIGHT", "Right");
    right.PointX = 100;
    right.PointY = 100;
    right.Style = "";
    right.Angle = 359;
    WriteRecords("WatermarkSampleFileOther.yml", {left, right});
    // One document describes a printer with monochrome only, the other also offers colour. Each
    // ticket below is built on its own document and selects the matching output colour.
    const PatchedPdc mono = CustomPdc("US");
    const PatchedPdc colour = CustomPdc("US", nullptr, {"monochrome", "color"});
    const Watermark watermark("US", FixedMoment);

    auto monoTicket =
        Ticket(mono, Select("psk:PageOutputColor", "psk:Monochrome") + Choice("Off", "LEFT", std::nullopt));
    // Element 0 carries the first title here, because custom settings are Off.
    const WaterMarkSettings first = watermark.SetWatermarkToXps(monoTicket, "Office")[0];
    // Positions run from -100 to 100 and become 0 to 200. X is shifted, -100 + 100 = 0, while Y is
    // turned round, 100 - (-100) = 200. The second record gives the opposite corner, 200 and 0.
    EXPECT_EQ(first.originX, 0);
    EXPECT_EQ(first.originY, 200);
    EXPECT_EQ(first.angle, 45);
    EXPECT_EQ(first.type, WaterMarkType::Text);
    EXPECT_EQ(first.textSettings.fontFamily, "DejaVu Sans");
    EXPECT_EQ(first.textSettings.fontStyle, Tembrel::FontSytle::ItalicAndBold);
    EXPECT_EQ(first.textSettings.fontSize, 44);
    // Darkness 100 is black and 0 is white. For 50 the grey is half of 255, 127.5, rounded up to
    // 128, which is 80 in hexadecimal.
    EXPECT_EQ(first.textSettings.fontColor, 0xFF808080u); // darkness 50 on a monochrome printer
    // A text record without a picture leaves the file name empty and the sizes at zero, but
    // scaling and transparency are still taken from the record.
    EXPECT_EQ(first.imageSettings.imageFile, "");
    EXPECT_EQ(first.imageSettings.width, 0u);
    EXPECT_EQ(first.imageSettings.dpiX, 0.0);
    EXPECT_EQ(first.imageSettings.scalingRate, 100);
    EXPECT_EQ(first.imageSettings.transparency, 30);

    auto colourTicket =
        Ticket(colour, Select("psk:PageOutputColor", "psk:Color") + Choice("Off", "RIGHT", std::nullopt));
    const WaterMarkSettings second = watermark.SetWatermarkToXps(colourTicket, "Office")[0];
    EXPECT_EQ(second.originX, 200);
    EXPECT_EQ(second.originY, 0);
    EXPECT_EQ(second.angle, 359);
    // An empty style name counts as Regular.
    EXPECT_EQ(second.textSettings.fontStyle, Tembrel::FontSytle::Regular);
    EXPECT_EQ(second.textSettings.fontColor, 0xFFBFBFBFu); // ChooseColor 12566463, whatever the darkness
}

TEST_F(WatermarkJobTest, ColoursOfTextWatermarks)
{
    const PatchedPdc mono = CustomPdc("US");
    const PatchedPdc colour = CustomPdc("US", nullptr, {"monochrome", "color"});
    auto monoTicket = Ticket(mono, Select("psk:PageOutputColor", "psk:Monochrome"));
    auto colourTicket = Ticket(colour, Select("psk:PageOutputColor", "psk:Color"));
    // On a monochrome ticket the colour text is not parsed, so even "not used" and the empty
    // string raise no error. Only the darkness counts.
    EXPECT_EQ(Watermark::ToColor(monoTicket, "not used", 100), 0xFF000000u);
    EXPECT_EQ(Watermark::ToColor(monoTicket, "", 0), 0xFFFFFFFFu);
    // On a colour ticket the text is a decimal RGB number and the alpha is always FF. 16711680 is
    // FF0000 in hexadecimal, red.
    EXPECT_EQ(Watermark::ToColor(colourTicket, "16711680", 0), 0xFFFF0000u);
    // 255 is only FF in hexadecimal and is filled up with zeros on the left to 0000FF, blue.
    // Without the filling it could not be split into three colour parts.
    EXPECT_EQ(Watermark::ToColor(colourTicket, "255", 0), 0xFF0000FFu);
    EXPECT_EQ(Watermark::ToColor(colourTicket, "0", 0), 0xFF000000u);
    // Seven hexadecimal digits: the first six count.
    EXPECT_EQ(Watermark::ToColor(colourTicket, "28036591", 0), 0xFF1ABCDEu);
    // A text that is no number is an error once the colour is needed, and so is an empty one. No
    // default colour takes its place.
    EXPECT_THROW(Watermark::ToColor(colourTicket, "red", 0), std::invalid_argument);
    EXPECT_THROW(Watermark::ToColor(colourTicket, "", 0), std::invalid_argument);

    // A record whose colour does not read ends the job's watermark lookup.
    WatermarkYamlItem broken = TextRecord("BROKEN", "Broken");
    // A web-style colour is not decimal. The record can be stored like this, and the error appears
    // only when a colour ticket chooses it.
    broken.ChooseColor = "#ff0000";
    WriteRecords("WatermarkSampleFileOther.yml", {broken});
    auto ticket =
        Ticket(colour, Select("psk:PageOutputColor", "psk:Color") + Choice("Off", "BROKEN", std::nullopt));
    EXPECT_THROW(Watermark("US", FixedMoment).SetWatermarkToXps(ticket, "Office"), std::invalid_argument);
}

TEST_F(WatermarkJobTest, RecordsFileAndDefaultFollowTheHomeRegion)
{
    // The two files hold different second records, so the default watermark alone tells which file
    // was read.
    WriteRecords("WatermarkSampleFileJP.yml", {TextRecord("社外秘", "社外秘"), TextRecord("JP", "Japan")});
    WriteRecords("WatermarkSampleFileOther.yml", {TextRecord("ONE", "One"), TextRecord("OTHER", "Other")});
    const PatchedPdc documents = CustomPdc("US");
    // An empty first title asks for the default. The same ticket is used under both regions, so a
    // different answer can come only from the region.
    auto ticket = Ticket(documents, Choice("Off", "", std::nullopt));
    {
        // Replaces the fixture's US until the end of this block. The checks after the brace expect
        // the US answers again.
        const ScopedHomeRegion japan("JP");
        // This getter answers a fixed title for the region and does not look into the file. The
        // default used for a job is the second record, whatever its title, as the next checks
        // show.
        EXPECT_EQ(Watermark::GetCustomWatermarkSettingsFirstDefaultOption(), "CONFIDENTIALJP");
        EXPECT_EQ(std::filesystem::path(Watermark::GetWatermarkYamlFilePath()).filename(),
                  "WatermarkSampleFileJP.yml");
        EXPECT_EQ(Describe(Watermark("JP", FixedMoment).SetWatermarkToXps(ticket, "Office")[0]), "Japan");
        auto titled = Ticket(documents, Choice("Off", "社外秘", std::nullopt));
        EXPECT_EQ(Describe(Watermark("JP", FixedMoment).SetWatermarkToXps(titled, "Office")[0]), "社外秘");
    }
    EXPECT_EQ(Watermark::GetCustomWatermarkSettingsFirstDefaultOption(), "CONFIDENTIAL");
    EXPECT_EQ(Describe(Watermark("US", FixedMoment).SetWatermarkToXps(ticket, "Office")[0]), "Other");

    // Fewer than two records, or no file: no default watermark.
    WriteRecords("WatermarkSampleFileOther.yml", {TextRecord("ONE", "One")});
    // The default is the second record and nothing else: a single record is not used in its place.
    EXPECT_EQ(Describe(Watermark("US", FixedMoment).SetWatermarkToXps(ticket, "Office")[0]), "none");
    std::filesystem::remove(YamlFileUtil::GetYamlPath("WatermarkSampleFileOther.yml"));
    // The titles are real ones, but the file is gone. The lookup gives two watermarks that are off
    // and throws nothing.
    auto titled = Ticket(documents, Choice("On", "ONE", "ONE"));
    const auto result = Watermark("US", FixedMoment).SetWatermarkToXps(titled, "Office");
    EXPECT_EQ(Describe(result[0]), "none");
    EXPECT_EQ(Describe(result[1]), "none");
    // A title that is no Base64 text counts as the empty choice.
    WriteRecords("WatermarkSampleFileOther.yml", {TextRecord("ONE", "One"), TextRecord("TWO", "Two")});
    auto garbled = Ticket(documents, Select("qvpsk:PageCustomSettings", "qvpsk:Off") +
                                         StringParameter("qvpsk:PageCustomWatermarkSettingsFirst", "@@@"));
    // "@@@" fails to decode and is treated like an empty title, so the second record comes out.
    // This ticket does not switch PageWatermark on, and the lookup still answers.
    EXPECT_EQ(Describe(Watermark("US", FixedMoment).SetWatermarkToXps(garbled, "Office")[0]), "Two");
}

TEST_F(WatermarkJobTest, PictureNameThatLeavesItsFolderIsRefusedAndLogged)
{
    auto& logger = DebugUtil::GetInstance();
    // A copy, taken before the level is changed. The logger is one instance for the whole process,
    // so a changed level would carry over into later tests.
    const auto savedLevels = logger.LogLevelList();
    logger.LogLevelList()[Tasks::Shared::LogName::PRINTING] = LogLevel::EXPORT_LOGFILE;
    // Both folders exist before the first lookup, so the refusals below cannot be put down to a
    // missing folder.
    std::filesystem::create_directories(m_home.LogsFolder());
    std::filesystem::create_directories(Watermark::imageSavePath());
    const PatchedPdc documents = CustomPdc("US");
    // The names cover going up, an absolute path, a subfolder, the bare "..", the empty name and
    // backslashes. Each is refused with the exception type that WatermarkPictureSource uses.
    for (const std::string name :
         {"../secret.png", "/etc/passwd", "sub/picture.png", "..", "", "a\\..\\b.png"}) {
        WatermarkYamlItem picture = TextRecord("PICTURE", "Picture");
        picture.WatermarkStyle = "Use Image";
        // The address stays the same for all rounds and is not what gets refused; GuidFileName
        // alone changes from round to round.
        picture.FileAddress = "C:\\Users\\anna\\logo.png";
        picture.GuidFileName = name;
        WriteRecords("WatermarkSampleFileOther.yml", {picture});
        auto ticket = Ticket(documents, Choice("Off", "PICTURE", std::nullopt));
        // The refusal leaves SetWatermarkToXps as an exception. The job does not go on without its
        // picture or with an empty watermark.
        EXPECT_THROW(Watermark("US", FixedMoment).SetWatermarkToXps(ticket, "Office"), std::invalid_argument)
            << name;
    }
    // Read after all names were tried and before the levels are put back. The checks that follow
    // do not stop the test, so the restoring line always runs once this point is reached.
    const std::string log = ReadFile(logger.GetLogFilePath(Tasks::Shared::LogName::PRINTING));
    logger.SetLogLevelList(savedLevels);
    // The log has to name the method and give the refused name in quotes, so the record at fault
    // can be found from the log alone.
    EXPECT_NE(log.find("Watermark.GetWatermarkSettingAsync"), std::string::npos);
    EXPECT_NE(log.find("refused file name outside its folder: \"../secret.png\""), std::string::npos);
    EXPECT_NE(log.find("\"/etc/passwd\""), std::string::npos);
}

TEST_F(WatermarkJobTest, PictureRecordsGetTheirPreparedPicture)
{
    std::filesystem::create_directories(Watermark::imageSavePath());
    const auto png =
        Platform::Imaging::EncodePng(Lumetra::Testing::Imaging::SolidBitmap(64, 32, 0xFF00FF00u, 72));
    // The temporary stream closes at the end of the statement, so the picture is complete before
    // the lookup opens it.
    std::ofstream(Watermark::imageSavePath() / "9f8e.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    WatermarkYamlItem image = TextRecord("LOGO", "");
    image.WatermarkStyle = "Use Image";
    // The address is only carried along in the record. The picture is read from the copy named by
    // GuidFileName inside the image folder.
    image.FileAddress = "C:\\Users\\anna\\logo.png";
    image.GuidFileName = "9f8e.png";
    image.Scaling = 250;
    image.Transparency = 40;
    // A text record that also names a picture has it prepared, and stays text.
    WatermarkYamlItem both = TextRecord("BOTH", "Both");
    both.FileAddress = image.FileAddress;
    both.GuidFileName = "9f8e.png";
    WriteRecords("WatermarkSampleFileOther.yml", {image, both});
    const PatchedPdc documents = CustomPdc("US");
    // LOGO is chosen for the first page and BOTH for the others. With custom settings On this puts
    // LOGO into element 1 and BOTH into element 0.
    auto ticket = Ticket(documents, Choice("On", "LOGO", "BOTH"));
    const auto result = Watermark("US", FixedMoment).SetWatermarkToXps(ticket, "Front: Desk");
    const Tembrel::WaterMarkImage& logo = result[1].imageSettings;
    EXPECT_EQ(result[1].type, WaterMarkType::Image);
    EXPECT_EQ(logo.width, 64u);
    EXPECT_EQ(logo.height, 32u);
    // Rounding to dots per metre again: 72 dots per inch are stored as 2835 per metre, which reads
    // back as about 72.01.
    EXPECT_NEAR(logo.dpiX, 72, 0.05);
    // Scaling and transparency come from the record unchanged. The picture file keeps its own
    // size, so the width above stays 64 in spite of the 250.
    EXPECT_EQ(logo.scalingRate, 250);
    EXPECT_EQ(logo.transparency, 40);
    // The colon of the printer name is dropped and the space kept. The suffix tells the page
    // group, OriginFirst here and OriginOther for element 0.
    EXPECT_TRUE(
        std::filesystem::path(logo.imageFile).filename().string().ends_with("-Front Desk-OriginFirst.png"))
        << logo.imageFile;
    EXPECT_TRUE(std::filesystem::exists(logo.imageFile));
    EXPECT_EQ(result[0].type, WaterMarkType::Text);
    // The type follows WatermarkStyle, yet the image settings are filled as well. Code using the
    // result has to go by the type and not by whether an image file is set.
    EXPECT_EQ(result[0].imageSettings.width, 64u);
    EXPECT_TRUE(result[0].imageSettings.imageFile.ends_with("-Front Desk-OriginOther.png"))
        << result[0].imageSettings.imageFile;
}

// These values are fixed and need no records file or data home, so the test runs without the
// fixture.
TEST(WatermarkDefaultsTest, DefaultsAndFontStyles)
{
    EXPECT_EQ(Watermark::GetWatermarkDefaultOption(), "Off");
    EXPECT_EQ(Watermark::GetLayoutOrderDefaultOption(), "Background");
    EXPECT_EQ(Watermark::GetOutlineTxtDefaultOption(), "Off");
    EXPECT_EQ(Watermark::GetCustomSettingsDefaultOption(), "Off");
    // "None" is the title that stands for no watermark, so by default the other pages get none.
    EXPECT_EQ(Watermark::GetCustomWatermarkSettingsOtherDefaultOption(), "None");
    EXPECT_EQ(Watermark::GetWatermarkSettingPreviewTextDefaultOption(), "");
    EXPECT_EQ(Watermark::GetWatermarkTitleDefaultOption(), "");
    EXPECT_EQ(Watermark::GetWatermarkPreviewTextDefaultOption(), "");
    EXPECT_EQ(Watermark::GetAutomaticallyCenteredDefaultOption(), "Off");
    EXPECT_EQ(Watermark::GetWatermarkPostionXDefaultOption(), 0);
    EXPECT_EQ(Watermark::GetWatermarkPostionYDefaultOption(), 0);
    EXPECT_EQ(Watermark::GetWatermarkAngleDefaultOption(), 0);
    EXPECT_EQ(Watermark::GetWatermarkStyleDefaultOption(), "UseText");
    EXPECT_EQ(Watermark::GetWatermarkTextDefaultOption(), "");
    EXPECT_EQ(Watermark::GetWatermarkFontStyleDefaultOption(), "Regular");
    EXPECT_EQ(Watermark::GetWatermarkFontSizeDefaultOption(), 8);
    EXPECT_EQ(Watermark::GetWatermarkFontColorDefaultOption(), "Black");
    EXPECT_EQ(Watermark::GetWatermarkDarknessDefaultOption(), 100);
    EXPECT_EQ(Watermark::GetWatermarkFileNameDefaultOption(), "");
    EXPECT_EQ(Watermark::GetWatermarkScalingDefaultOption(), 25);
    EXPECT_EQ(Watermark::GetBmpLightnessDefaultOption(), 0);
    using S = Tembrel::FontSytle;
    // Names match only in this exact spelling. "bold" in lower case and the empty name are not
    // errors but give Regular.
    const std::pair<std::string, S> styles[] = {
        {"Italic", S::Italic},   {"Bold", S::Bold}, {"BoldItalic", S::ItalicAndBold},
        {"Regular", S::Regular}, {"", S::Regular},  {"bold", S::Regular}};
    for (const auto& [name, style] : styles) {
        EXPECT_EQ(Watermark::GetFontSytle(name), style) << name;
    }
    // A name no installed family carries is kept.
    EXPECT_EQ(Watermark::GetFontFamilyName("No Such Family"), "No Such Family");
    // The empty name is handed back as it is and is not replaced by a default font.
    EXPECT_EQ(Watermark::GetFontFamilyName(""), "");
}

} // namespace
