// The header and footer function: its PDC features with the date and time
// formats of the region, the defaults the saved settings give them, and what a
// job's ticket gives the page editing (text composed at a fixed moment per
// region, font, position and colours).

#include "CustomFunctionsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::CustomFunctions;
using Tasks::Shared::CustomDefinedColorYamlItem;
using Tasks::Shared::UserDefinedColorYamlFile;
using Tasks::Shared::YamlFileUtil;

// Lists a feature's options in document order as "option=format", for example "Type2=H:mm", so
// that one comparison checks names, formats and order together.
std::vector<std::string> StringFormats(const PatchedPdc& documents, const std::string& feature)
{
    std::vector<std::string> formats;
    for (const XmlNode& option : documents.Select("/*/qvpsk:" + feature + "/qvpsk:*")) {
        formats.push_back(option.LocalName() + "=" +
                          option.SelectSingleNodeNS("qvpsk:StringFormat", Declarations()).InnerText());
    }
    return formats;
}

TEST(HeaderFooterPdcTest, WritesTheFeaturesInOrderWithTheRegionsFormats)
{
    const PatchedPdc documents = CustomPdc("US");
    const std::vector<std::string> children = documents.RootChildren();
    const std::vector<std::string> expected = {"qvpsk:PageHeaderFooter",
                                               "qvpsk:PageDateFormatDateFormat",
                                               "qvpsk:PageTimeFormatTimeFormat",
                                               "qvpsk:PageIDPrint",
                                               "qvpsk:PageIDPrintCustomName",
                                               "qvpsk:PagePreviewText",
                                               "qvpsk:PagePositionX",
                                               "qvpsk:PagePositionY",
                                               "qvpsk:PageBackground",
                                               "qvpsk:PageDarkness",
                                               "qvpsk:PageFontName",
                                               "qvpsk:PageFontSize",
                                               "qvpsk:PageFontStyle",
                                               "qvpsk:PageFontColor",
                                               "qvpsk:PageBackgroudColor",
                                               "qvpsk:PageUserDefinedColorTitle",
                                               "qvpsk:PageUserDefinedSizeTitle"};
    // The iterator arithmetic below steps back from the end by the expected count, which is
    // undefined for a shorter vector, so the test has to stop here in that case.
    ASSERT_GE(children.size(), expected.size());
    // Just the tail is compared, because the base PDC's features and the watermark's come first.
    // The 17 names are the 15 of the header and footer followed by the two user-defined titles.
    EXPECT_EQ(std::vector<std::string>(children.end() - static_cast<long>(expected.size()), children.end()),
              expected);

    // Each entry reads "option=is default", so these lists check the options, their order and that
    // a single one is marked as the default.
    EXPECT_EQ(documents.Options("qvpsk:PageHeaderFooter"),
              (std::vector<std::string>{"qvpsk:Off=true", "qvpsk:On=false"}));
    EXPECT_EQ(documents.Options("qvpsk:PageIDPrint"),
              (std::vector<std::string>{"qvpsk:UserName=false", "qvpsk:Custom=false", "qvpsk:None=true"}));
    EXPECT_EQ(documents.Options("qvpsk:PagePositionX"),
              (std::vector<std::string>{"qvpsk:Left=false", "qvpsk:Center=false", "qvpsk:Right=true"}));
    EXPECT_EQ(documents.Options("qvpsk:PagePositionY"),
              (std::vector<std::string>{"qvpsk:Top=false", "qvpsk:Bottom=true"}));
    EXPECT_EQ(documents.Options("qvpsk:PageBackground"),
              (std::vector<std::string>{"qvpsk:Transparent=true", "qvpsk:Opaque=false"}));
    EXPECT_EQ(documents.Options("qvpsk:PageFontStyle"),
              (std::vector<std::string>{"qvpsk:Regular=true", "qvpsk:Bold=false", "qvpsk:Italic=false",
                                        "qvpsk:BoldItalic=false"}));
    EXPECT_EQ(documents.Options("qvpsk:PageFontSize"),
              (std::vector<std::string>{"qvpsk:Size8=false", "qvpsk:Size9=false", "qvpsk:Size10=false",
                                        "qvpsk:Size11=true", "qvpsk:Size12=false"}));
    // The option name carries the prefix Size, while its scored property holds the bare integer.
    EXPECT_EQ(
        documents.Text("/*/qvpsk:PageFontSize/qvpsk:Size9/qvpsk:FontSize[@psf2:psftype='ScoredProperty']"
                       "[@xsi:type='xsd:integer']"),
        "9");
    EXPECT_EQ(StringFormats(documents, "PageDateFormatDateFormat"),
              (std::vector<std::string>{"Type1=ddd,d MMM yyyy", "Type2=ddd,M/d/yyyy", "Type3=d MMM yyyy",
                                        "Type4=M/d/yyyy", "Type5=None"}));
    EXPECT_EQ(StringFormats(documents, "PageTimeFormatTimeFormat"),
              (std::vector<std::string>{"Type1=H:mm:ss", "Type2=H:mm", "Type3=h:mm:ss tt", "Type4=h:mm tt",
                                        "Type5=None"}));
    EXPECT_TRUE(documents.One("/*/qvpsk:PageDateFormatDateFormat/qvpsk:Type1[@psf2:default='true']"));

    // The default is a pair of placeholders and not a finished text. String parameters are bounded
    // by MaxLength and MinLength, whereas the integer PageDarkness below is bounded by MaxValue
    // and MinValue.
    EXPECT_EQ(documents.Properties("qvpsk:PagePreviewText"),
              (std::vector<std::string>{"MaxLength=256", "MinLength=0", "DataType=xsd:string",
                                        "DefaultValue=[Date] [Time]"}));
    EXPECT_EQ(
        documents.Properties("qvpsk:PageBackgroudColor"),
        (std::vector<std::string>{"MaxLength=256", "MinLength=0", "DataType=xsd:string", "DefaultValue="}));
    EXPECT_EQ(documents.Properties("qvpsk:PageDarkness"),
              (std::vector<std::string>{"MaxValue=100", "MinValue=0", "DataType=xsd:integer",
                                        "DefaultValue=0", "Mandatory=psk:Unconditional"}));
    EXPECT_TRUE(documents.One("/*/qvpsk:PageDarkness/psf:Mandatory[@xsi:type='xsd:QName']"));
    EXPECT_TRUE(
        documents.One("/*/qvpsk:PageFontName/psf:DataType[@psf2:psftype='Property'][@xsi:type='xsd:QName']"));
}

TEST(HeaderFooterPdcTest, FormatListsFollowTheRegion)
{
    const PatchedPdc japan = CustomPdc("JP");
    // The first three Japanese entries hold dictionary keys in place of patterns. The real pattern
    // appears when a job composes its text: Type1 prints as 令和6年5月3日. The next four are the common
    // formats, moved from Type1 to Type4 up to Type4 to Type7, so a type number has a meaning only
    // together with its region.
    EXPECT_EQ(
        StringFormats(japan, "PageDateFormatDateFormat"),
        (std::vector<std::string>{"Type1=Dictionary_JpnDateFormatOne", "Type2=Dictionary_JpnDateFormatTwo",
                                  "Type3=Dictionary_JpnDateFormatThree", "Type4=ddd,d MMM yyyy",
                                  "Type5=ddd,M/d/yyyy", "Type6=d MMM yyyy", "Type7=M/d/yyyy", "Type8=なし"}));
    EXPECT_EQ(StringFormats(japan, "PageTimeFormatTimeFormat").size(), 9u);
    EXPECT_EQ(StringFormats(japan, "PageTimeFormatTimeFormat").back(), "Type9=なし");
    EXPECT_EQ(StringFormats(CustomPdc("CN"), "PageDateFormatDateFormat"),
              (std::vector<std::string>{"Type1=Dictionary_ChnDateFormatOne",
                                        "Type2=Dictionary_ChnDateFormatTwo", "Type3=yyyy.M.d", "Type4=无"}));
    // Turkey has no twelve-hour formats, so its none entry is already Type3, a number that means
    // h:mm:ss tt in the common list.
    EXPECT_EQ(StringFormats(CustomPdc("TR"), "PageTimeFormatTimeFormat"),
              (std::vector<std::string>{"Type1=H:mm:ss", "Type2=H:mm", "Type3=Hiçbiri"}));
    // A region of neither list takes the common one.
    EXPECT_EQ(StringFormats(CustomPdc("FR"), "PageDateFormatDateFormat").size(), 5u);
}

TEST(HeaderFooterPdcTest, SavedSettingsChooseTheDefaults)
{
    struct Case
    {
        SavedSettings Saved;
        // For an option feature the path finds the option marked as default, and for a parameter
        // it finds the DefaultValue element.
        std::string XPath; // the one option or property expected
        std::string Expected;
    };
    const std::string seventy(70, 'n');
    // 62 letters and a character of two UTF-16 units: the pair is not split.
    const std::string pairAtTheCut = std::string(62, 'a') + "\xF0\x9F\x98\x80" + "b";
    // An option is matched by its exact name: "9" is not Size9 and "on" is not On, and such a
    // value leaves the feature with no default option at all. A darkness that is out of range or
    // no number becomes 0. The custom name is cut to 63 UTF-16 units, so 70 letters become 63,
    // while 62 letters plus a pair would need 64 and keep just the 62 letters.
    const Case cases[] = {
        {{{"PageFontSize", "Size9"}}, "/*/qvpsk:PageFontSize/*[@psf2:default='true']", "Size9"},
        {{{"PageFontSize", "9"}}, "/*/qvpsk:PageFontSize/*[@psf2:default='true']", ""},
        {{{"PageHeaderFooter", "On"}}, "/*/qvpsk:PageHeaderFooter/*[@psf2:default='true']", "On"},
        {{{"PageHeaderFooter", "on"}}, "/*/qvpsk:PageHeaderFooter/*[@psf2:default='true']", ""},
        {{{"PageTimeFormatTimeFormat", "Type4"}},
         "/*/qvpsk:PageTimeFormatTimeFormat/*[@psf2:default='true']",
         "Type4"},
        {{{"PagePositionY", "Top"}}, "/*/qvpsk:PagePositionY/*[@psf2:default='true']", "Top"},
        {{{"PageDarkness", "150"}}, "/*/qvpsk:PageDarkness/psf:DefaultValue", "0"},
        {{{"PageDarkness", "abc"}}, "/*/qvpsk:PageDarkness/psf:DefaultValue", "0"},
        {{{"PageDarkness", "40"}}, "/*/qvpsk:PageDarkness/psf:DefaultValue", "40"},
        {{{"PageIDPrintCustomName", seventy}},
         "/*/qvpsk:PageIDPrintCustomName/psf:DefaultValue",
         std::string(63, 'n')},
        {{{"PageIDPrintCustomName", "Reception"}},
         "/*/qvpsk:PageIDPrintCustomName/psf:DefaultValue",
         "Reception"},
        {{{"PageIDPrintCustomName", pairAtTheCut}},
         "/*/qvpsk:PageIDPrintCustomName/psf:DefaultValue",
         std::string(62, 'a')},
    };
    for (const Case& row : cases) {
        const PatchedPdc documents = CustomPdc("US", &row.Saved);
        const std::vector<XmlNode> found = documents.Select(row.XPath);
        // Brings the three outcomes to one text: nothing found gives "", a DefaultValue gives its
        // content, and an option gives its name.
        const std::string actual = found.empty()                                 ? ""
                                   : found.front().LocalName() == "DefaultValue" ? found.front().InnerText()
                                                                                 : found.front().LocalName();
        // Each case saves a single setting, so the first entry of the map is enough to identify
        // the row.
        EXPECT_EQ(actual, row.Expected) << row.Saved.begin()->first << "=" << row.Saved.begin()->second;
        EXPECT_LE(found.size(), 1u);
    }
}

// A job of a US printer whose ticket selects the options.
std::string HeaderFooterSelection(const std::string& date, const std::string& time, const std::string& id)
{
    // The switch is set to On and the caller passes bare option names, so "Type2" goes into the
    // ticket as qvpsk:Type2.
    return Select("qvpsk:PageHeaderFooter", "qvpsk:On") +
           Select("qvpsk:PageDateFormatDateFormat", "qvpsk:" + date) +
           Select("qvpsk:PageTimeFormatTimeFormat", "qvpsk:" + time) +
           Select("qvpsk:PageIDPrint", "qvpsk:" + id);
}

TEST(HeaderFooterJobTest, ComposesDateTimeAndIdentificationPerRegion)
{
    struct Case
    {
        // Decides which format list is written and is also given to the HeaderFooter that reads
        // the ticket.
        std::string PdcRegion; // region of the PDC build
        // Reaches the code through the environment and decides which type numbers mean none and
        // which formats need the country's own culture.
        std::string JobRegion; // home region of the job
        std::string Date;
        std::string Time;
        std::string Expected;
    };
    // The parts are joined by one space, and a part that is none takes its space with it. US Type2
    // with Type3 is "ddd,M/d/yyyy" and "h:mm:ss tt", giving "Fri,5/3/2024 2:07:09 PM"; US Type5
    // with Type2 gives just "14:07". In the mixed rows the Japanese Type8 prints its own word なし
    // under a US home, because none is Type5 there, and the Chinese Type1 prints year 6 under a
    // Japanese home, because Type1 is written in the era culture there.
    const Case cases[] = {
        {"US", "US", "Type1", "Type1", "Fri,3 May 2024 14:07:09"},
        {"US", "US", "Type2", "Type3", "Fri,5/3/2024 2:07:09 PM"},
        {"US", "US", "Type4", "Type4", "5/3/2024 2:07 PM"},
        {"US", "US", "Type5", "Type2", "14:07"},
        {"US", "US", "Type3", "Type5", "3 May 2024"},
        {"US", "US", "Type5", "Type5", ""},
        {"JP", "JP", "Type1", "Type1", "令和6年5月3日 14時7分9秒"},
        {"JP", "JP", "Type2", "Type2", "2024年5月3日 14時7分"},
        {"JP", "JP", "Type3", "Type3", "令和6年5月3日 金曜日 午後2時7分9秒"},
        {"JP", "JP", "Type4", "Type4", "Fri,3 May 2024 午後2時7分"},
        {"JP", "JP", "Type7", "Type7", "5/3/2024 2:07:09 PM"},
        {"JP", "JP", "Type8", "Type9", ""},
        {"CN", "CN", "Type1", "Type1", "2024年5月3日,星期五 14:07:09"},
        {"CN", "CN", "Type2", "Type2", "2024年5月3日 14:07"},
        {"CN", "CN", "Type3", "Type3", "2024.5.3 2:07:09 PM"},
        {"CN", "CN", "Type4", "Type1", "14:07:09"},
        {"TR", "TR", "Type1", "Type1", "Fri,3 May 2024 14:07:09"},
        {"TR", "TR", "Type2", "Type3", "Fri,5/3/2024"},
        {"GB", "GB", "Type3", "Type2", "3 May 2024 14:07"},
        // A PDC of one region printed with another region's home setting.
        // The format is then written in the common culture, era and
        // designator included.
        {"JP", "US", "Type8", "Type1", "なし 14時7分9秒"},
        {"JP", "US", "Type1", "Type3", "AD24年5月3日 PM2時7分9秒"},
        {"CN", "JP", "Type1", "Type2", "6年5月3日,金曜日 14:07"},
        // A selection that the capabilities do not list gives no part.
        {"TR", "TR", "Type1", "Type4", "Fri,3 May 2024"},
    };
    // With both variables pinned, the result does not depend on the account that runs the test.
    const ScopedEnvironment profile("USERPROFILE", std::nullopt);
    const ScopedEnvironment home("HOME", "/");
    for (const Case& row : cases) {
        // The PDC is built anew for each row because its format lists depend on the region.
        const PatchedPdc documents = CustomPdc(row.PdcRegion);
        auto ticket = Ticket(documents, HeaderFooterSelection(row.Date, row.Time, "None"));
        // Has to be set before the text is composed, and it is restored at the end of each pass,
        // so no row sees the region of the one before.
        const ScopedHomeRegion region(row.JobRegion);
        EXPECT_EQ(HeaderFooter(row.PdcRegion, FixedMoment).GetHeaderFooterText(ticket), row.Expected)
            << row.PdcRegion << "/" << row.JobRegion << " " << row.Date << " " << row.Time;
    }
}

TEST(HeaderFooterJobTest, IdentificationFromTheProfileFolderOrTheCustomName)
{
    // One PDC and one HeaderFooter serve all the blocks below. The environment changes after the
    // HeaderFooter is constructed and still takes effect, so the profile folder is read when the
    // text is composed.
    const PatchedPdc documents = CustomPdc("US");
    const ScopedHomeRegion region("US");
    const HeaderFooter headerFooter("US", FixedMoment);
    {
        const ScopedEnvironment profile("USERPROFILE", "C:\\Users\\user1");
        auto ticket = Ticket(documents, HeaderFooterSelection("Type5", "Type2", "UserName"));
        // The name is the last folder of the profile path.
        EXPECT_EQ(headerFooter.GetHeaderFooterText(ticket), "14:07 user1");
    }
    {
        const ScopedEnvironment profile("USERPROFILE", "C:\\user1");
        auto ticket = Ticket(documents, HeaderFooterSelection("Type5", "Type2", "UserName"));
        // A profile directly below the drive gives no name, and the text then ends after the time
        // without a trailing space.
        EXPECT_EQ(headerFooter.GetHeaderFooterText(ticket), "14:07");
    }
    {
        // Without a Windows profile, the home folder's path.
        const ScopedEnvironment profile("USERPROFILE", std::nullopt);
        // The USERPROFILE of the blocks above has to be removed for HOME to be used; the last
        // folder of the path is the name here too.
        const ScopedEnvironment home("HOME", "/home/anna");
        auto ticket = Ticket(documents, HeaderFooterSelection("Type5", "Type5", "UserName"));
        EXPECT_EQ(headerFooter.GetHeaderFooterText(ticket), "anna");
    }
    struct CustomCase
    {
        std::string Value;
        std::string Expected;
    };
    // The custom name travels as Base64 of UTF-16LE. The first value is 16 units, the emoji
    // counting as two, so 32 bytes and 44 Base64 characters, and it has to come back unchanged. A
    // value that decodes to no text drops the part and leaves the date alone.
    const CustomCase custom[] = {
        {Utf16Base64("Front desk 受付 😀"), "5/3/2024 Front desk 受付 😀"},
        {Utf16Base64(""), "5/3/2024"},
        {"not base64!", "5/3/2024"},
        {"QQ==", "5/3/2024"}, // one byte: no whole UTF-16 unit
    };
    for (const CustomCase& row : custom) {
        auto ticket = Ticket(documents, HeaderFooterSelection("Type4", "Type5", "Custom") +
                                            StringParameter("qvpsk:PageIDPrintCustomName", row.Value));
        EXPECT_EQ(headerFooter.GetHeaderFooterText(ticket), row.Expected) << row.Value;
    }
}

TEST(HeaderFooterJobTest, FontPositionAndSwitchFromTheTicket)
{
    const PatchedPdc documents = CustomPdc("US");
    struct Case
    {
        std::string Selection;
        Tembrel::HeaderFooterPosition Position;
        Tembrel::FontSytle Style;
        std::int32_t Size;
    };
    using P = Tembrel::HeaderFooterPosition;
    using S = Tembrel::FontSytle;
    // The first row has no selection: position and style match the PDC's defaults, but the size is
    // 12 and not the default option's 11. The two axes are read separately, so Top without a
    // horizontal choice is TopRight, and Center without a vertical choice is BottomCenter.
    const Case cases[] = {
        {"", P::BottomRight, S::Regular, 12},
        {Select("qvpsk:PagePositionY", "qvpsk:Top") + Select("qvpsk:PagePositionX", "qvpsk:Left") +
             Select("qvpsk:PageFontStyle", "qvpsk:Italic") + Select("qvpsk:PageFontSize", "qvpsk:Size8"),
         P::TopLeft, S::Italic, 8},
        {Select("qvpsk:PagePositionY", "qvpsk:Top") + Select("qvpsk:PagePositionX", "qvpsk:Center") +
             Select("qvpsk:PageFontStyle", "qvpsk:Bold") + Select("qvpsk:PageFontSize", "qvpsk:Size10"),
         P::TopCenter, S::Bold, 10},
        {Select("qvpsk:PagePositionY", "qvpsk:Top") + Select("qvpsk:PageFontStyle", "qvpsk:BoldItalic") +
             Select("qvpsk:PageFontSize", "qvpsk:Size12"),
         P::TopRight, S::ItalicAndBold, 12},
        {Select("qvpsk:PagePositionY", "qvpsk:Bottom") + Select("qvpsk:PagePositionX", "qvpsk:Left") +
             Select("qvpsk:PageFontSize", "qvpsk:Size9"),
         P::BottomLeft, S::Regular, 9},
        {Select("qvpsk:PagePositionX", "qvpsk:Center") + Select("qvpsk:PageFontSize", "qvpsk:Size11"),
         P::BottomCenter, S::Regular, 11},
    };
    // The getters take everything from the ticket they are given, so one object can serve all the
    // rows.
    const HeaderFooter headerFooter("US", FixedMoment);
    for (const Case& row : cases) {
        auto ticket = Ticket(documents, row.Selection);
        EXPECT_EQ(headerFooter.GetHeaderFooterPosition(ticket), row.Position) << row.Selection;
        EXPECT_EQ(headerFooter.GetFontSytle(ticket), row.Style) << row.Selection;
        EXPECT_EQ(headerFooter.GetFontSize(ticket), row.Size) << row.Selection;
    }
    // This ticket has no PageHeaderFooter selection, which counts as switched off. It is reused
    // below wherever a ticket without choices is needed.
    auto off = Ticket(documents, "");
    EXPECT_FALSE(headerFooter.GetIsHeaderFooter(off));
    auto on = Ticket(documents, Select("qvpsk:PageHeaderFooter", "qvpsk:On"));
    EXPECT_TRUE(headerFooter.GetIsHeaderFooter(on));

    // The ticket's family, else the fallback of the region at construction.
    const std::pair<std::string, std::string> fallbacks[] = {{"JP", "MS Gothic"}, {"CN", "SimSun"},
                                                             {"TW", "MingLiU"},   {"KR", "Batang"},
                                                             {"TH", "Tahoma"},    {"FR", "Arial"}};
    for (const auto& [region, family] : fallbacks) {
        // The region comes from the constructor here and no home region is set. FR has no entry of
        // its own among these and gets the common Arial.
        EXPECT_EQ(HeaderFooter(region, FixedMoment).GetFontFamilyName(off), family) << region;
    }
    // The background switch and darkness as the ticket holds them.
    EXPECT_TRUE(headerFooter.GetIsBackground(off));
    EXPECT_EQ(headerFooter.GetDarkness(off), 0);
    // A ticket without a PageBackground selection counted as having a background above, although
    // the PDC's default is Transparent; the explicit choice is what turns it off here. The
    // darkness is still read as 40, so the two values are independent.
    auto transparent = Ticket(documents, Select("qvpsk:PageBackground", "qvpsk:Transparent") +
                                             Level("qvpsk:PageDarkness", 40));
    EXPECT_FALSE(headerFooter.GetIsBackground(transparent));
    EXPECT_EQ(headerFooter.GetDarkness(transparent), 40);
    auto named = Ticket(documents, StringParameter("qvpsk:PageFontName", "DejaVu Sans"));
    // The named family wins over MS Gothic, the fallback that JP would give.
    EXPECT_EQ(HeaderFooter("JP", FixedMoment).GetFontFamilyName(named), "DejaVu Sans");
}

TEST(HeaderFooterJobTest, NoneAndCountryOptionsFollowTheHomeRegion)
{
    struct Case
    {
        std::string Region;
        std::string Kind;
        std::vector<std::string> None;
        std::vector<std::string> Country;
    };
    // The numbers follow each region's list: the Japanese none is Type8 for dates and Type9 for
    // times, and the Turkish list is shorter for times alone. China accepts Type5 as none besides
    // its own Type4. Country options are those whose text needs the region's culture: Japanese
    // dates 1 and 3 print the era, Japanese times 3 and 4 print 午後, and the Chinese date 1 prints
    // the weekday.
    const Case cases[] = {
        {"JP", "Date", {"Type8"}, {"Type1", "Type3"}},
        {"CN", "Date", {"Type4", "Type5"}, {"Type1"}},
        {"US", "Date", {"Type5"}, {}},
        {"TR", "Date", {"Type5"}, {}},
        {"JP", "Time", {"Type9"}, {"Type3", "Type4"}},
        {"TR", "Time", {"Type3"}, {}},
        {"CN", "Time", {"Type5"}, {}},
        {"US", "Time", {"Type5"}, {}},
    };
    for (const Case& row : cases) {
        const ScopedHomeRegion region(row.Region);
        std::vector<std::string> none;
        std::vector<std::string> country;
        // Nine is the length of the longest list, the Japanese times, so a number wrongly accepted
        // beyond a shorter list is caught too.
        for (int type = 1; type <= 9; ++type) {
            const std::string name = "Type" + std::to_string(type);
            if (HeaderFooter::IsNoneOption(name, row.Kind)) {
                none.push_back(name);
            }
            if (HeaderFooter::IsCountyOption(name, row.Kind)) {
                country.push_back(name);
            }
        }
        EXPECT_EQ(none, row.None) << row.Region << " " << row.Kind;
        EXPECT_EQ(country, row.Country) << row.Region << " " << row.Kind;
    }
}

// Gives each test a data home of its own and writes the user-defined colours file that the header
// and footer's colour getters read. Tests call WriteColours before they ask for a colour.
class HeaderFooterColourTest : public ::testing::Test
{
  protected:
    static void WriteColours(const std::vector<std::tuple<std::string, std::int32_t, std::string>>& colours)
    {
        UserDefinedColorYamlFile file;
        // Colors is optional and starts without a value, so it needs an empty list before anything
        // can be appended.
        file.Colors.emplace();
        for (const auto& [name, value, langKey] : colours) {
            CustomDefinedColorYamlItem item;
            item.ColorName = name;
            item.ColorInt = value;
            // An empty key leaves LangKey unset, so the entry is stored without one and not with
            // an empty text.
            if (!langKey.empty()) {
                item.LangKey = langKey;
            }
            file.Colors->push_back(item);
        }
        YamlFileUtil::SaveYamlContentFromPath(Tasks::Shared::LogName::NOTOUTPUT,
                                              YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml"),
                                              file);
    }

    // As a member it exists before the test body runs and lasts until the body has ended, so it
    // covers both the writing and the reading of the file.
    ScopedDataHome m_home;
};

TEST_F(HeaderFooterColourTest, TextAndBackgroundColours)
{
    // Two entries share the name Sky, so a name alone does not identify a colour; the number
    // stored with it decides.
    WriteColours({{"Red", 0xFF0000, ""}, {"Sky", 0x87CEEB, ""}, {"Sky", 0x0000FF, ""}});
    const PatchedPdc colour = CustomPdc("US", nullptr, {"monochrome", "color"});
    const PatchedPdc mono = CustomPdc("US");
    struct Case
    {
        // Points at one of the two PDCs above; the loop compares this address to choose the output
        // colour mode.
        const PatchedPdc* Pdc;
        std::string Content;
        std::uint32_t Text;
        std::uint32_t Background;
    };
    const std::string opaque = Select("qvpsk:PageBackground", "qvpsk:Opaque");
    const std::string transparent = Select("qvpsk:PageBackground", "qvpsk:Transparent");
    // Results are ARGB. An opaque grey runs from white at darkness 0 to black at 100: at 50 half
    // of 255 is left, 127.5, rounded up to 0x80 in each channel. In colour, "Sky,255" matches the
    // second Sky because 255 is 0x0000FF, and "Red,16711680" is 0xFF0000. "Sky,1" reads correctly
    // but matches no entry, which is a lost colour and not an absent choice, so it gives black or
    // white and not the first entry.
    const Case cases[] = {
        // Monochrome: black text, the grey of the darkness behind it.
        {&mono, opaque + Level("qvpsk:PageDarkness", 100), 0xFF000000u, 0xFF000000u},
        {&mono, opaque + Level("qvpsk:PageDarkness", 50), 0xFF000000u, 0xFF808080u},
        {&mono, opaque + Level("qvpsk:PageDarkness", 0), 0xFF000000u, 0xFFFFFFFFu},
        {&mono, transparent + Level("qvpsk:PageDarkness", 100), 0xFF000000u, 0u},
        // Colour: the named colour of that number; without a name the first.
        {&colour,
         opaque + StringParameter("qvpsk:PageFontColor", Utf16Base64("Sky,255")) +
             StringParameter("qvpsk:PageBackgroudColor", Utf16Base64("Red,16711680")),
         0xFF0000FFu, 0xFFFF0000u},
        {&colour, opaque, 0xFFFF0000u, 0xFFFF0000u},
        // A colour changed or deleted since: black text, white background.
        {&colour,
         opaque + StringParameter("qvpsk:PageFontColor", Utf16Base64("Sky,1")) +
             StringParameter("qvpsk:PageBackgroudColor", Utf16Base64("Gone,5")),
         0xFF000000u, 0xFFFFFFFFu},
        // A value that does not read counts as no choice.
        {&colour,
         opaque + StringParameter("qvpsk:PageFontColor", Utf16Base64("Sky")) +
             StringParameter("qvpsk:PageBackgroudColor", "%%%"),
         0xFFFF0000u, 0xFFFF0000u},
        {&colour, transparent, 0xFFFF0000u, 0u},
    };
    const HeaderFooter headerFooter("US", FixedMoment);
    for (const Case& row : cases) {
        const std::string mode = row.Pdc == &colour ? "psk:Color" : "psk:Monochrome";
        auto ticket = Ticket(*row.Pdc, Select("psk:PageOutputColor", mode) + row.Content);
        // A new cache for each row keeps one row's reading of the file out of the next; within a
        // row both getters share it.
        HeaderFooter::YamlContents cache;
        EXPECT_EQ(headerFooter.GetFontColor(ticket, cache), row.Text) << row.Content;
        EXPECT_EQ(headerFooter.GetFontBackgroundColor(ticket, cache), row.Background) << row.Content;
    }
}

TEST_F(HeaderFooterColourTest, WhiteSampleKeepsAnUnchosenBackgroundWhiteAndTheFileIsReadOnce)
{
    // White is deliberately second: an unchosen background has to find it there, while an unchosen
    // text colour still takes the first entry, Blue.
    WriteColours({{"Blue", 0x0000FF, ""}, {"White", 0xFFFFFF, "White"}});
    const PatchedPdc colour = CustomPdc("US", nullptr, {"monochrome", "color"});
    auto ticket = Ticket(colour, Select("psk:PageOutputColor", "psk:Color") +
                                     Select("qvpsk:PageBackground", "qvpsk:Opaque"));
    const HeaderFooter headerFooter("US", FixedMoment);
    HeaderFooter::YamlContents cache;
    EXPECT_EQ(headerFooter.GetFontBackgroundColor(ticket, cache), 0xFFFFFFFFu);
    EXPECT_EQ(headerFooter.GetFontColor(ticket, cache), 0xFF0000FFu);
    // The job's cache keeps what was read: the file's removal goes unseen.
    std::filesystem::remove(YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml"));
    EXPECT_EQ(headerFooter.GetFontColor(ticket, cache), 0xFF0000FFu);
    HeaderFooter::YamlContents fresh;
    // With an empty cache the file is looked for again and is gone, so the text falls back to
    // black and the background to white.
    EXPECT_EQ(headerFooter.GetFontColor(ticket, fresh), 0xFF000000u);
    EXPECT_EQ(headerFooter.GetFontBackgroundColor(ticket, fresh), 0xFFFFFFFFu);
    // Both getters ran, yet there is one entry: the failed reading is remembered as an empty value
    // and is not tried again. The assertion also guards the use of begin() below.
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_FALSE(fresh.begin()->second.has_value());
}

TEST(HeaderFooterDefaultsTest, DefaultsOfEveryFeature)
{
    // These are static and need neither a ticket nor a PDC. Option defaults come as bare names
    // without the qvpsk prefix, and the font size as "11" and not as the option name Size11.
    EXPECT_EQ(HeaderFooter::GetHeaderFooterDefaultOption(), "Off");
    EXPECT_EQ(HeaderFooter::GetDateFormatDefaultOption(), "Type1");
    EXPECT_EQ(HeaderFooter::GetTimeFormatDefaultOption(), "Type1");
    EXPECT_EQ(HeaderFooter::GetIDPrintDefaultOption(), "None");
    EXPECT_EQ(HeaderFooter::GetIDPrintCustomNameDefaultOption(), "");
    EXPECT_EQ(HeaderFooter::GetPreviewTextDefaultOption(), "[Date] [Time]");
    EXPECT_EQ(HeaderFooter::GetPositionXDefaultOption(), "Right");
    EXPECT_EQ(HeaderFooter::GetPositionYDefaultOption(), "Bottom");
    EXPECT_EQ(HeaderFooter::GetBackgroundDefaultOption(), "Transparent");
    EXPECT_EQ(HeaderFooter::GetDarknessDefaultOption(), 0);
    EXPECT_EQ(HeaderFooter::GetFontStyleDefaultOption(), "Regular");
    EXPECT_EQ(HeaderFooter::GetFontSizeDefaultOption(), "11");
    EXPECT_EQ(HeaderFooter::GetFontColorDefaultOption(), "Black");
    EXPECT_EQ(HeaderFooter::GetBackgroudColorDefaultOption(), "White");
    // The font name is the one default here that depends on the region, and being static it can
    // take that just from the environment, so the region is set first.
    const ScopedHomeRegion region("FR");
    EXPECT_EQ(HeaderFooter::GetFontNameDefaultOption(), "Arial");
}

} // namespace
