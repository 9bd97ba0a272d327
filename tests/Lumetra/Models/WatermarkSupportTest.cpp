// What the watermark models share without a printer: the order of the stored
// and working sets, the picture names a watermark file may hold, and the font
// list built from a font folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Lumetra/Models/WatermarkEditModels.h"
#include "Lumetra/Models/WatermarkSupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Text/CultureCompare.h"
#include "Platform/Text/FontCatalog.h"
#include "Platform/Text/FontTestCatalog.h"
#include "Tasks/CustomFunctions/SystemFontList.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

// Sets the title and nothing else, which is enough for the order tests because Titles() reads back
// no other field.
WatermarkYamlItem Titled(const std::string& title)
{
    WatermarkYamlItem item;
    item.Title = title;
    return item;
}

// The titles come in the order of Entries(), so comparing the vector checks order and content
// together. An item without a title gives an empty text, so it still holds its place in the
// comparison.
std::vector<std::string> Titles(const WatermarkSet& set)
{
    std::vector<std::string> titles;
    for (const auto& [id, item] : set.Entries()) {
        titles.push_back(item.Title.value_or(""));
    }
    return titles;
}

// The slots start as t1 t2 t3 t4. Removing 2 and then 4 leaves t1 _ t3 _, and free slots are taken
// last in, first out: 5 goes to the fourth slot, 6 to the second, and 7 finds none free and is
// appended. Swapping the two Remove calls would swap t5 and t6 in the expected list.
TEST(WatermarkSet, AnEntryAddedAfterRemovalsTakesTheMostRecentlyFreedSlot)
{
    WatermarkSet set;
    for (int id = 1; id <= 4; ++id) {
        ASSERT_TRUE(set.Add(id, Titled("t" + std::to_string(id))));
    }
    // An existing ID is never replaced.
    EXPECT_FALSE(set.Add(2, Titled("other")));
    // The refusal is not enough by itself: the stored entry must also still carry its first title.
    EXPECT_EQ(set.Find(2)->Title, "t2");

    set.Remove(2);
    set.Remove(4);
    set.Add(5, Titled("t5")); // takes the slot of 4, freed last
    set.Add(6, Titled("t6")); // then the slot of 2
    set.Add(7, Titled("t7")); // then the end
    EXPECT_EQ(Titles(set), (std::vector<std::string>{"t1", "t6", "t3", "t5", "t7"}));
    EXPECT_EQ(set.size(), 5u);

    // Compacting keeps the order and leaves no free slot behind.
    set.Remove(3);
    // Removing 3 frees the third slot. Without compacting, t8 would land there, between t6 and t5,
    // instead of at the end.
    set.Compact();
    set.Add(8, Titled("t8"));
    EXPECT_EQ(Titles(set), (std::vector<std::string>{"t1", "t6", "t5", "t7", "t8"}));
}

// A field holds either a number or a text. The number 40 and the typed text "4x" go to two
// separate fields, and neither write changes the other.
TEST(WatermarkFields, EachMemberAddressesTheFieldOfItsNameAndRefusesTheOtherKind)
{
    WatermarkYamlItem item;
    SetWatermarkField(item, WartermarkSetting::Drakness, 40);
    SetWatermarkField(item, WartermarkSetting::DarknessText, std::string("4x"));
    SetWatermarkField(item, WartermarkSetting::ChooseColorName, std::string("Red"));
    SetWatermarkField(item, WartermarkSetting::PointY, -7);
    EXPECT_EQ(item.Drakness, 40);
    EXPECT_EQ(item.DarknessText, "4x");
    EXPECT_EQ(item.ChooseColorName, "Red");
    EXPECT_EQ(item.PointY, -7);
    EXPECT_TRUE(WatermarkFieldEquals(item, WartermarkSetting::Drakness, 40));
    // The title was never set here, and an unset field does not count as equal to an empty text.
    EXPECT_FALSE(WatermarkFieldEquals(item, WartermarkSetting::Title, std::string()));
    // The kind is checked without any conversion: a title refuses the number 3, and a size refuses
    // the text "3" although it could be read as a number.
    EXPECT_THROW(SetWatermarkField(item, WartermarkSetting::Title, 3), std::invalid_argument);
    EXPECT_THROW(SetWatermarkField(item, WartermarkSetting::Size, std::string("3")), std::invalid_argument);
}

// Both functions run over the same rows, so the path builder cannot accept a name that the name
// test refuses. Upper and lower case are allowed in the digits and in the extension, while a
// folder part or a second extension is refused.
TEST(WatermarkImageFolder, OnlyThirtyTwoHexDigitsWithAPictureExtensionNameAPicture)
{
    struct Row
    {
        const char* Name;
        bool Accepted;
    };
    const Row rows[] = {
        {"0123456789abcdef0123456789abcdef.png", true},
        {"0123456789ABCDEF0123456789ABCDEF.JPEG", true},
        {"00000000000000000000000000000000.jpg", true},
        {"ffffffffffffffffffffffffffffffff.Bmp", true},
        {"0123456789abcdef0123456789abcde.png", false},   // 31 digits
        {"0123456789abcdef0123456789abcdef0.png", false}, // 33 digits
        {"0123456789abcdef0123456789abcdeg.png", false},
        {"0123456789abcdef0123456789abcdef.gif", false},
        {"0123456789abcdef0123456789abcdef", false},
        {"0123456789abcdef0123456789abcdef.png.exe", false},
        {"../0123456789abcdef0123456789ab.png", false},
        {"/etc/0123456789abcdef0123456789abcd.png", false},
        {"sub/0123456789abcdef0123456789abcdef.png", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(WatermarkImageFolder::IsValidGuidFileName(row.Name), row.Accepted);
        // The last argument is the label of the caller, which goes to the log when a name is
        // refused.
        const auto path = WatermarkImageFolder::PicturePath("/pictures", row.Name, "Test.PicturePath");
        EXPECT_EQ(path.has_value(), row.Accepted);
        if (path) {
            // An accepted name is joined to the folder as it stands, with its case kept.
            EXPECT_EQ(*path, fs::path("/pictures") / row.Name);
        }
    }
    // The app's own names pass its own test.
    const std::string made = NewGuidFileName(".jpeg");
    EXPECT_TRUE(WatermarkImageFolder::IsValidGuidFileName(made)) << made;
    // Two names made with the same extension must differ, otherwise one picture could take the
    // place of another.
    EXPECT_NE(made, NewGuidFileName(".jpeg"));
}

TEST(WatermarkImageFolder, ARefusedPictureNameIsLogged)
{
    fs::create_directories(
        fs::path(DebugUtil::GetInstance().GetLogFilePath(LogName::USERINTERFACE)).parent_path());
    // This is a copy of the level list. One entry is changed and the whole list is set again, so
    // the other logs keep their levels.
    auto levels = DebugUtil::GetInstance().LogLevelList();
    levels[LogName::USERINTERFACE] = LogLevel::EXPORT_LOGFILE;
    DebugUtil::GetInstance().SetLogLevelList(levels);
    EXPECT_FALSE(WatermarkImageFolder::PicturePath(WatermarkImageFolder::watermarkImageSaveFolder(),
                                                   "../../secret.png",
                                                   "WatermarkSettingPreviewText.RenderRecord"));
    const std::string log =
        Lumetra::Testing::ReadFile(DebugUtil::GetInstance().GetLogFilePath(LogName::USERINTERFACE));
    // The log must show both who asked and which name was refused.
    EXPECT_NE(log.find("WatermarkSettingPreviewText.RenderRecord"), std::string::npos) << log;
    EXPECT_NE(log.find("../../secret.png"), std::string::npos) << log;
}

// The texts are UTF-8, so a test byte by byte would miss white space such as U+3000 (three bytes)
// or the no-break space U+00A0 (two bytes).
TEST(WatermarkTexts, TrimmingAndLengthsFollowUnicodeWhiteSpaceAndUtf16Units)
{
    EXPECT_EQ(TrimWhiteSpace("\xE3\x80\x80 Mark\t "), "Mark"); // ideographic space
    EXPECT_TRUE(IsWhiteSpaceOnly(" \xC2\xA0\t"));
    EXPECT_TRUE(IsWhiteSpaceOnly(""));
    // The string has five bytes and two characters, yet its length is 1 + 2 = 3 UTF-16 units.
    EXPECT_EQ(Utf16Length("a\xF0\x9F\x98\x80"), 3u); // a surrogate pair counts two
    // The recorded form of a style has a blank after "Use"; RemoveBlanks leads back to the form
    // without it.
    EXPECT_EQ(StyleToRecord("UseImageFile"), "Use ImageFile");
    EXPECT_EQ(RemoveBlanks("Use Text"), "UseText");
}

// The test fonts, DejaVu Sans also named "ＭＳ ゴシック" in Japanese by a scan rule.
std::shared_ptr<const Platform::Fonts::Catalog>
JapaneseNamedCatalog(const Lumetra::Testing::TemporaryFolder& folder)
{
    const auto rules = folder.Path() / "names.conf";
    // The stream is a temporary that closes at the end of this statement, so the rules are
    // completely written before the catalog reads them. Fontconfig pairs family names and
    // languages by position, which is why the rule appends "ja" along with the name.
    std::ofstream(rules)
        << "<fontconfig><match target=\"scan\"><test name=\"family\"><string>DejaVu Sans</string>"
           "</test><edit name=\"family\" mode=\"append\"><string>\xEF\xBC\xAD\xEF\xBC\xB3 "
           "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF</string></edit>"
           "<edit name=\"familylang\" mode=\"append\"><string>ja</string></edit></match>"
           "</fontconfig>";
    // The cache lies in the test's own folder, which keeps the added name out of catalogs that use
    // another cache.
    fs::create_directories(folder.Path() / "cache");
    return Platform::Fonts::Catalog::FromDirectory(Lumetra::Testing::Fonts::TestFontDir(),
                                                   folder.Path() / "cache", {rules});
}

// Turns the font list into the file form that MakeFontList reads, keyed by the English name. If an
// English name came twice, the later shown name would win.
Tasks::Shared::FontNameYamlFile FontFile(const Tasks::CustomFunctions::FontList& fonts,
                                         const std::string& region)
{
    Tasks::Shared::FontNameYamlFile file;
    file.OsRegion = region;
    // The map is optional and must exist before the loop dereferences it, even when there are no
    // fonts.
    file.FontName.emplace();
    for (const auto& [english, shown] : fonts) {
        (*file.FontName)[english] = shown;
    }
    return file;
}

TEST(WatermarkFontList, TheListCarriesLocalizedNamesAndTheRegionDefaultFallsBackToArial)
{
    Lumetra::Testing::TemporaryFolder folder("lumetra-watermark-fonts");
    const auto named = JapaneseNamedCatalog(folder);
    const auto plain = Lumetra::Testing::Fonts::TestCatalog();
    // These are the same bytes that the scan rule in JapaneseNamedCatalog appends; the two must be
    // changed together.
    const std::string gothic = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";

    // In Japanese, DejaVu Sans shows its Japanese name and is the default.
    const auto japanese = WatermarkFontName::MakeFontList(
        FontFile(Tasks::CustomFunctions::GetFontLibrary(*named, "JP"), "JP"), "JP", false);
    bool found = false;
    for (auto option : japanese.Options) {
        if (option.Name() == "DejaVu Sans") {
            found = true;
            EXPECT_EQ(option.DisplayName(), gothic);
            EXPECT_EQ(option.FontFamily, gothic);
        }
    }
    EXPECT_TRUE(found);
    // The default is given by the English name, although the list shows the Japanese one.
    EXPECT_EQ(japanese.DefaultOption, "DejaVu Sans");
    // Ascending by the shown name.
    for (std::size_t i = 1; i < japanese.Options.size(); ++i) {
        // Neighbours are compared by culture and not by bytes, and equal names are allowed.
        auto a = japanese.Options[i - 1];
        auto b = japanese.Options[i];
        EXPECT_LE(Platform::Text::CompareCulture(a.DisplayName(), b.DisplayName()), 0);
    }

    struct Row
    {
        const char* Region;
        std::shared_ptr<const Platform::Fonts::Catalog> Catalog;
        const char* Default;
    };
    const Row rows[] = {
        {"JP", plain, "Arial"}, // the Japanese default font is not installed
        {"US", named, "Arial"}, // DejaVu Sans shows its English name
        {"CN", plain, "Arial"}, // 宋体 is not installed
        {"TR", named, "Arial"}, // a region without a default of its own
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Region);
        const auto list = WatermarkFontName::MakeFontList(
            FontFile(Tasks::CustomFunctions::GetFontLibrary(*row.Catalog, row.Region), row.Region),
            row.Region, false);
        EXPECT_EQ(list.DefaultOption, row.Default);
        // The name of the default alone would not show that the region got any fonts.
        EXPECT_FALSE(list.Options.empty());
    }
    // The Chinese collection shows its Chinese name in China.
    const auto chinese = WatermarkFontName::MakeFontList(
        FontFile(Tasks::CustomFunctions::GetFontLibrary(*plain, "CN"), "CN"), "CN", false);
    // The catalog without the scan rule is used here, so the Chinese name does not come from the
    // rule file above. One matching option is enough.
    bool chineseName = false;
    for (auto option : chinese.Options) {
        chineseName |= option.Name() == "WenQuanYi Micro Hei" && option.DisplayName() != option.Name();
    }
    EXPECT_TRUE(chineseName);
}

} // namespace
} // namespace Lumetra::Models
