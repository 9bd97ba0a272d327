/*
 * Checks where the YAML files of the user interface are placed, what they hold and how they read
 * back, along with the naming rules of Exclusive. The current printer's name is static state that
 * YamlFileUiUtil::GetYamlPath works into the file name, so a test sets it before asking for such a
 * path and the fixture clears it afterwards. The tests of default files let a creating method
 * write to a path and then read the file back as a typed record. The printer instance and the
 * string source are shared by the whole process too, and the tests that set them reset them at
 * their end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Text/FontCatalog.h"
#include "Tasks/Shared/Localization.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using ViewModels::SettingActivatedMainPageViewModel;

class YamlFileUiUtilTest : public ::testing::Test
{
  protected:
    // The name is static and outlives the fixture object; left in place, it would go into the
    // paths of later tests.
    void TearDown() override { SettingActivatedMainPageViewModel::SetSavePrinterName({}); }
};

TEST_F(YamlFileUiUtilTest, EachPrinterHasItsOwnFilesNamedWithoutForbiddenCharacters)
{
    // The colon and the slash are dropped, not replaced, and the space stays: "Office: A/B"
    // becomes "Office AB". A slash left in would split the name into a folder and a file.
    SettingActivatedMainPageViewModel::SetSavePrinterName("Office: A/B");
    const fs::path multiple = YamlFileUiUtil::GetYamlPath("JobNUpAllDocumentsContiguously");
    EXPECT_EQ(multiple.filename(), "Office ABMultiplePageYamlFile.yml");
    EXPECT_EQ(multiple.parent_path().filename(), "yaml");
    EXPECT_EQ(fs::path(YamlFileUiUtil::GetYamlPath("JobDuplexBooklet")).filename(),
              "Office ABDuplexBookletYamlFile.yml");
    EXPECT_EQ(fs::path(YamlFileUiUtil::GetYamlPath("OnlyUISettings")).filename(),
              "Office ABOnlyUISettingYamlFile.yml");
    // A setting without a file of its own is refused instead of getting some default path.
    EXPECT_THROW(YamlFileUiUtil::GetYamlPath("PageMediaSize"), std::invalid_argument);

    // Two printers, two files; each reads back what was saved for it.
    const auto first = YamlFileUiUtil::MakeDuplexBookletRecord(2, std::string("BookletReverseFlip"));
    // The path is worked out while the first printer is current. Saving itself takes the finished
    // path, so a later change of name does not move the file.
    YamlFileUiUtil::SaveYamlContentFromPath(YamlFileUiUtil::GetYamlPath("JobDuplexBooklet"), first);
    SettingActivatedMainPageViewModel::SetSavePrinterName("Front desk");
    const std::string second = YamlFileUiUtil::GetYamlPath("JobDuplexBooklet");
    // A file that does not exist reads as an empty optional, not as an exception. This check needs
    // a folder that holds no booklet file for "Front desk" yet.
    EXPECT_FALSE(YamlFileUiUtil::GetYamlContentFromPath<DuplexBookletYamlFile>(second));
    // Going back to the first name must give the first path again, with its record untouched by
    // the other printer.
    SettingActivatedMainPageViewModel::SetSavePrinterName("Office: A/B");
    EXPECT_EQ(YamlFileUiUtil::GetYamlContentFromPath<DuplexBookletYamlFile>(
                  YamlFileUiUtil::GetYamlPath("JobDuplexBooklet")),
              first);
}

TEST_F(YamlFileUiUtilTest, AnUnsetBindingIsStoredAsItsDefault)
{
    // An index of -1 and a missing text stand for bindings without a selection. They are stored as
    // 0 and "Booklet", so the file holds usable values.
    const auto record = YamlFileUiUtil::MakeDuplexBookletRecord(-1, std::nullopt);
    EXPECT_EQ(record.DuplexIndex->at("Duplex"), 0);
    EXPECT_EQ(record.Booklet->at("Booklet"), "Booklet");

    SettingActivatedMainPageViewModel::SetSavePrinterName("Printer");
    const std::string path = YamlFileUiUtil::GetYamlPath("JobNUpAllDocumentsContiguously");
    MultiplePageYamlFile multiple;
    multiple.MultiplePage = Tasks::Shared::YamlStringMap{{"JobMultiplePage", "SheetsPerPage4"}};
    multiple.NUpPresentationDirection = Tasks::Shared::YamlStringMap{{"JobNUpPresentationDirection", ""}};
    multiple.BorderLine = Tasks::Shared::YamlStringMap{{"PageBorderLine", "On"}};
    multiple.PrintCutoutLine = Tasks::Shared::YamlStringMap{{"PagePrintCutOutLine", "Off"}};
    YamlFileUiUtil::SaveYamlContentFromPath(path, multiple);
    EXPECT_EQ(YamlFileUiUtil::GetYamlContentFromPath<MultiplePageYamlFile>(path), multiple);
    // The round trip alone would also pass if writer and reader agreed on wrong names, so the raw
    // text is searched for the names the file must use.
    const std::string text = Lumetra::Testing::ReadFile(path);
    EXPECT_NE(text.find("MultiplePage:"), std::string::npos) << text;
    EXPECT_NE(text.find("JobMultiplePage: SheetsPerPage4"), std::string::npos) << text;
}

TEST(ExclusiveTest, RegisteredCustomSizesAndNamespacePrefixes)
{
    struct SizeRow
    {
        const char* Name;
        bool Registered;
    };
    // A registered size is the fixed prefix followed by one or more digits and nothing else: 3 and
    // 12 pass, while a letter, no digit at all, or a letter after the digit fail.
    const SizeRow sizes[] = {
        {"CustomDefinedPaperSize3", true},  {"CustomDefinedPaperSize12", true},
        {"CustomDefinedPaperSizeA", false}, {"CustomDefinedPaperSize", false},
        {"CustomMediaSize", false},         {"CustomDefinedPaperSize3x", false},
    };
    for (const auto& row : sizes) {
        EXPECT_EQ(Exclusive::IsRegistedCustomPaperSize(row.Name), row.Registered) << row.Name;
    }
    struct PrefixRow
    {
        std::optional<std::string> Name;
        const char* Stripped;
    };
    // Prefixes are matched against known ones, not cut at the colon: "ns0003:" goes but "ns0004:"
    // stays, and "psf:" goes but "psf2:" stays. A repeated "qv" is removed along with the rest,
    // and a missing name is accepted without an exception.
    const PrefixRow prefixes[] = {
        {"psk:PageMediaSize", "PageMediaSize"},
        {"qvpsk:JobQuietMode", "JobQuietMode"},
        {"qvqvpsk:X", "X"},
        {"psf:Feature", "Feature"},
        {"ns0003:Y", "Y"},
        {"ns0004:Y", "ns0004:Y"},
        {"psf2:Z", "psf2:Z"},
        {std::nullopt, ""},
    };
    for (const auto& row : prefixes) {
        EXPECT_EQ(Exclusive::StripNamespacePrefix(row.Name), row.Stripped);
    }
    Exclusive checker;
    EXPECT_TRUE(checker.IsAutoResolve);
    EXPECT_FALSE(checker.InvalidCombinations);
    EXPECT_TRUE(checker.CurrentInvalidCombinations.empty());
    EXPECT_EQ(checker.OutputLogType(), Tasks::Shared::LogName::USERINTERFACE);
}

TEST_F(YamlFileUiUtilTest, TheDefaultFilesHoldTheirDefaultRecords)
{
    // The default size record is keyed by the current printer's name, so a printer has to be set
    // before the files are created.
    PrinterInfo::GetInstance().SetInstance(
        std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", "Desk: 4/5"));
    const std::string watermarkPath = Tasks::Shared::YamlFileUtil::GetYamlPath("WatermarkDefaultTest.yml");
    const std::string colorPath = Tasks::Shared::YamlFileUtil::GetYamlPath("ColorDefaultTest.yml");
    const std::string sizePath = Tasks::Shared::YamlFileUtil::GetYamlPath("SizeDefaultTest.yml");
    // The files start with content that matches none of the records, so a creating method that
    // kept an existing file would be caught.
    for (const auto& path : {watermarkPath, colorPath, sizePath}) {
        Tasks::Shared::YamlFileUtil::SaveYamlContentFromPath(Tasks::Shared::LogName::USERINTERFACE, path,
                                                             std::string("Stale: content\n"));
    }
    YamlFileUiUtil::CreateWatermarkYamlFile(watermarkPath);
    YamlFileUiUtil::CreateUserDefinedColorYamlFile(colorPath);
    YamlFileUiUtil::CreateUserDefinedSizeYamlFile(sizePath);

    const auto watermark =
        YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::WatermarkYamlFile>(watermarkPath);
    ASSERT_TRUE(watermark && watermark->Watermark);
    ASSERT_EQ(watermark->Watermark->size(), 1u);
    const auto& item = watermark->Watermark->front();
    EXPECT_EQ(item.LangKey, "None");
    EXPECT_EQ(item.WatermarkStyle, "Use Text");
    EXPECT_EQ(item.Title, "");
    EXPECT_EQ(item.Style, "Regular");
    EXPECT_EQ(item.ChooseColor, "12566463");
    EXPECT_EQ(item.ChooseColorName, "LightGray");
    EXPECT_EQ(item.FileAddress, "空欄");
    EXPECT_EQ(item.AutomaticallyCentered, "Off");
    EXPECT_EQ(item.ID, 0);
    EXPECT_FALSE(item.PointXText) << "the text fields stay absent";

    const auto colors =
        YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(colorPath);
    // The list must be present but empty, which is not the same as a file without the entry.
    ASSERT_TRUE(colors && colors->Colors);
    EXPECT_TRUE(colors->Colors->empty());

    const auto sizes =
        YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedSizeYamlFile>(sizePath);
    ASSERT_TRUE(sizes && sizes->Paper && sizes->UpdatePrint);
    EXPECT_TRUE(sizes->Paper->empty());
    // The count starts at 1 although the paper list is empty, so it must not be taken for the
    // length of the list.
    EXPECT_EQ(sizes->CustomDefinedPaperSizeCount, 1);
    // The key is the printer's name without its forbidden characters, as in file names: "Desk:
    // 4/5" becomes "Desk 45".
    EXPECT_EQ(*sizes->UpdatePrint, (Tasks::Shared::YamlIntegerMap{{"Desk 45", 0}}));
    PrinterInfo::GetInstance().Reset();
}

TEST_F(YamlFileUiUtilTest, TheFontNameFileListsEachFamilyOnceWithoutTemporaryOnes)
{
    using Platform::Fonts::Family;
    using Platform::Fonts::LocalizedNames;
    using Names = std::vector<LocalizedNames::Entry>;
    std::vector<Family> families;
    // One family has only an English name, one a temporary file's name, one a Japanese and an
    // English name, and one only a Japanese name. Each gets a single default face entry.
    for (const auto& names : {Names{{"en", "DejaVu Sans"}}, Names{{"en", "Leftover.tmp"}},
                              Names{{"ja", "游ゴシック"}, {"en", "Yu Gothic"}}, Names{{"ja", "明朝"}}}) {
        families.emplace_back(LocalizedNames(names), std::vector<Platform::Fonts::FaceEntry>(1));
    }
    const auto catalog = std::make_shared<const Platform::Fonts::Catalog>(std::move(families));

    const std::string path = Tasks::Shared::YamlFileUtil::GetYamlPath("FontNameDefaultTest.yml");
    // The catalog is passed in, so the result does not depend on the fonts installed on the
    // machine.
    YamlFileUiUtil::CreatFontNameYamlFile(path, catalog);
    const auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::FontNameYamlFile>(path);
    ASSERT_TRUE(file && file->FontName);
    // The region comes from the machine the test runs on. The exact list is therefore compared
    // only outside Japan, while the check for the temporary family holds everywhere.
    const std::string region = Tasks::Shared::Localization::GetInstance().GetCountryRegion();
    EXPECT_EQ(file->OsRegion, region);
    if (region != "JP") {
        // English names throughout; a family without one is listed by its only name.
        EXPECT_EQ(*file->FontName,
                  (Tasks::Shared::YamlStringMap{
                      {"DejaVu Sans", "DejaVu Sans"}, {"Yu Gothic", "Yu Gothic"}, {"明朝", "明朝"}}));
    }
    EXPECT_FALSE(file->FontName->contains("Leftover.tmp"));
}

TEST_F(YamlFileUiUtilTest, SampleColoursAreNamedOnceInTheWindowsLanguage)
{
    // Only the map "PageFontColor" yields a name, so a lookup in another map would show up as the
    // undefined text.
    Base::SetStringSource([](std::string_view map, std::string_view key) {
        return map == "PageFontColor" ? "Name of " + std::string(key) : std::string(Base::UndefinedString);
    });
    const std::string path = Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml");
    // SetSampleColorName takes no path and works on this fixed file, so a copy left from earlier
    // has to go before the first call.
    fs::remove(path);
    YamlFileUiUtil::SetSampleColorName();
    auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(path);
    ASSERT_TRUE(file && file->Colors) << "no file: the empty colour file is written";
    EXPECT_TRUE(file->Colors->empty());

    Tasks::Shared::UserDefinedColorYamlFile samples;
    Tasks::Shared::CustomDefinedColorYamlItem black;
    black.ColorName = "";
    black.LangKey = "Black";
    Tasks::Shared::CustomDefinedColorYamlItem own;
    own.ColorName = "My teal";
    own.LangKey = "";
    samples.Colors = std::vector{black, own};
    YamlFileUiUtil::SaveYamlContentFromPath(path, samples);
    // This time the file exists, so its records are read, named and written back instead of being
    // replaced by an empty list.
    YamlFileUiUtil::SetSampleColorName();
    file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(path);
    ASSERT_TRUE(file && file->Colors && file->Colors->size() == 2u);
    EXPECT_EQ((*file->Colors)[0].ColorName, "Name of Black");
    EXPECT_EQ((*file->Colors)[1].ColorName, "My teal") << "a colour without a key keeps its name";

    // Named once: a later language does not rename them.
    Base::SetStringSource([](std::string_view, std::string_view key) { return "Other " + std::string(key); });
    // The source would now give "Other Black"; the file must keep "Name of Black" from the call
    // before.
    YamlFileUiUtil::SetSampleColorName();
    file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(path);
    EXPECT_EQ((*file->Colors)[0].ColorName, "Name of Black");
    // The source is shared by the whole process, and later tests must not get these made-up names.
    Base::SetStringSource(nullptr);
    fs::remove(path);
}

} // namespace
} // namespace Lumetra::Models
