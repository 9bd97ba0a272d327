#include <gtest/gtest.h>

#include <filesystem>

#include "Lumetra/Models/Exclusive.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using ViewModels::SettingActivatedMainPageViewModel;

class YamlFileUiUtilTest : public ::testing::Test
{
protected:
    void TearDown() override { SettingActivatedMainPageViewModel::SetSavePrinterName({}); }
};

TEST_F(YamlFileUiUtilTest, EachPrinterHasItsOwnFilesNamedWithoutForbiddenCharacters)
{
    SettingActivatedMainPageViewModel::SetSavePrinterName("Office: A/B");
    const fs::path multiple = YamlFileUiUtil::GetYamlPath("JobNUpAllDocumentsContiguously");
    EXPECT_EQ(multiple.filename(), "Office ABMultiplePageYamlFile.yml");
    EXPECT_EQ(multiple.parent_path().filename(), "yaml");
    EXPECT_EQ(fs::path(YamlFileUiUtil::GetYamlPath("JobDuplexBooklet")).filename(),
              "Office ABDuplexBookletYamlFile.yml");
    EXPECT_EQ(fs::path(YamlFileUiUtil::GetYamlPath("OnlyUISettings")).filename(),
              "Office ABOnlyUISettingYamlFile.yml");
    EXPECT_THROW(YamlFileUiUtil::GetYamlPath("PageMediaSize"), std::invalid_argument);

    // Two printers, two files; each reads back what was saved for it.
    const auto first = YamlFileUiUtil::MakeDuplexBookletRecord(2, std::string("BookletReverseFlip"));
    YamlFileUiUtil::SaveYamlContentFromPath(YamlFileUiUtil::GetYamlPath("JobDuplexBooklet"), first);
    SettingActivatedMainPageViewModel::SetSavePrinterName("Front desk");
    const std::string second = YamlFileUiUtil::GetYamlPath("JobDuplexBooklet");
    EXPECT_FALSE(YamlFileUiUtil::GetYamlContentFromPath<DuplexBookletYamlFile>(second));
    SettingActivatedMainPageViewModel::SetSavePrinterName("Office: A/B");
    EXPECT_EQ(YamlFileUiUtil::GetYamlContentFromPath<DuplexBookletYamlFile>(
                  YamlFileUiUtil::GetYamlPath("JobDuplexBooklet")),
              first);
}

TEST_F(YamlFileUiUtilTest, AnUnsetBindingIsStoredAsItsDefault)
{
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
    const SizeRow sizes[] = {
        {"CustomDefinedPaperSize3", true}, {"CustomDefinedPaperSize12", true}, {"CustomDefinedPaperSizeA", false},
        {"CustomDefinedPaperSize", false}, {"CustomMediaSize", false},          {"CustomDefinedPaperSize3x", false},
    };
    for (const auto& row : sizes) {
        EXPECT_EQ(Exclusive::IsRegistedCustomPaperSize(row.Name), row.Registered) << row.Name;
    }
    struct PrefixRow
    {
        std::optional<std::string> Name;
        const char* Stripped;
    };
    const PrefixRow prefixes[] = {
        {"psk:PageMediaSize", "PageMediaSize"}, {"qvpsk:JobQuietMode", "JobQuietMode"},
        {"qvqvpsk:X", "X"},                      {"psf:Feature", "Feature"},
        {"ns0003:Y", "Y"},                       {"ns0004:Y", "ns0004:Y"},
        {"psf2:Z", "psf2:Z"},                    {std::nullopt, ""},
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

}  // namespace
}  // namespace Lumetra::Models
