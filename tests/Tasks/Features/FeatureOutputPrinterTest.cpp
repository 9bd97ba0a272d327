// Trays, output bins, quality and resolution, colour, orientation, finishing,
// copies and collation written for every printer profile and real printer set
// served by a real IPP printer. The expected options were read by hand from
// each profile's attribute file.

#include "FeatureTestSupport.h"
#include "LivePrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Features;
using Strings = std::vector<std::string>;

struct Expected
{
    Strings InputBins;
    Strings OutputBins;
    Strings Qualities;
    Strings Resolutions;
    Strings Colours;
    Strings Orientations;
};

// Profile file name without extension -> the options of each feature. Each
// test printer offers its real formats: the resolutions are those of
// "pwg-raster-document-resolution-supported" for a printer whose jobs go in PWG
// raster, else those of "printer-resolution-supported". A default colour mode
// "auto" lets the printer decide: colour on a colour printer.
const std::map<std::string, Expected>& ExpectedOptions()
{
    static const std::map<std::string, Expected> table = {
        // Own profiles.
        {"own/a4-mono-laser",
         {{"psk:AutoSelect=false", "ns0000:Tray1=true", "qvpsk:Manual=false"},
          {"ns0000:FaceDown=true"},
          {"psk:Normal=true", "psk:High=false"},
          {"ns0000:DPI300x300=false", "ns0000:DPI600x600=true"},
          {"psk:Monochrome=true"},
          {"psk:Portrait=true", "psk:Landscape=false"}}},
        {"own/letter-colour-laser",
         {{"psk:AutoSelect=false", "ns0000:Tray1=true", "ns0000:Tray2=false", "qvpsk:Manual=false"},
          // face-down and face-up beside another bin, stacker-1 unknown: nothing.
          {},
          {"psk:Draft=false", "psk:Normal=true", "psk:High=false"},
          {"ns0000:DPI600x600=true"},
          {"psk:Color=true", "psk:Monochrome=false"},
          {"psk:Portrait=true", "psk:Landscape=false"}}},
        {"own/photo-inkjet-borderless",
         {{"psk:AutoSelect=false", "ns0000:Tray1=true"},
          {"ns0000:FaceUp=true"},
          {"psk:Draft=false", "psk:Normal=true", "psk:High=false"},
          // 360, 720 and 5760x1440 have no option.
          {},
          {// Borderless: an inkjet printer.
           "psk:Color=true", "psk:Grayscale=false"},
          {"psk:Portrait=true", "psk:Landscape=false"}}},
        // Real sets.
        {"real/a3-inkjet-mfp",
         {{"psk:AutoSelect=false", "ns0000:Tray1=true"},
          {"ns0000:FaceUp=true"},
          {"psk:Normal=true", "psk:High=false"},
          {"ns0000:DPI300x300=true"},
          // Borderless sizes from the margin lists (no media-col-database): an inkjet model.
          {"psk:Color=true", "psk:Grayscale=false"},
          {"psk:Portrait=true", "psk:Landscape=false"}}},
        {"real/colour-laser-mfp-letter",
         {{"psk:AutoSelect=true", "qvpsk:Manual=false", "ns0000:Tray1=false", "ns0000:Tray2=false"},
          {"ns0000:FaceDown=true"},
          {"psk:Normal=true", "psk:Draft=false"},
          // PDF: the printer's resolutions.
          {"ns0000:DPI600x600=true"},
          {"psk:Color=true", "psk:Monochrome=false"},
          {"psk:Portrait=true", "psk:Landscape=false"}}},
        {"real/colour-laser-mfp-simplex-letter",
         {{"ns0000:Tray1=true", "qvpsk:Manual=false", "psk:AutoSelect=false"},
          {"qvpsk:SFoutput=true"},
          {"psk:Normal=true"},
          {"ns0000:DPI600x600=true"},
          {"psk:Color=true", "psk:Monochrome=false"},
          {"psk:Portrait=true"}}},
        {"real/inkjet-mfp-photo-tray",
         {{"ns0000:Tray1=true", "psk:AutoSelect=false"},
          {"ns0000:FaceUp=true"},
          {"psk:Draft=false", "psk:Normal=true", "psk:High=false"},
          {"ns0000:DPI300x300=false", "ns0000:DPI600x600=true"},
          // Borderless sizes from the margin lists (no media-col-database): an inkjet model.
          {"psk:Grayscale=false", "psk:Color=true"},
          {"psk:Portrait=true"}}},
        {"real/mono-laser-mfp-a4-two-bins",
         {{"psk:AutoSelect=false", "ns0000:MPTray=false", "ns0000:Tray1=true"},
          // face-down beside the top bin is left out.
          {"qvpsk:SFoutput=true"},
          {"psk:Normal=true"},
          {"ns0000:DPI600x600=true"},
          {"psk:Monochrome=true"},
          {"psk:Portrait=true", "psk:Landscape=false"}}},
        {"real/mono-laser-mfp-a4",
         {{"psk:AutoSelect=false", "qvpsk:Manual=false", "ns0000:Tray1=true"},
          {"ns0000:FaceDown=true"},
          // Normal only with two resolutions: a quality per resolution.
          {"psk:Draft=false", "psk:Normal=true"},
          {"ns0000:DPI300x300=false", "ns0000:DPI600x600=true"},
          {"psk:Monochrome=true"},
          {"psk:Portrait=true", "psk:Landscape=false"}}},
        {"real/photo-inkjet-borderless",
         {{"psk:AutoSelect=false", "ns0000:Tray1=true"},
          {"ns0000:FaceUp=true"},
          {"psk:Normal=true", "psk:High=false"},
          {},
          // Borderless sizes from the margin lists (no media-col-database): an inkjet model.
          {"psk:Color=true", "psk:Grayscale=false"},
          {"psk:Portrait=true"}}},
    };
    return table;
}

class FeatureOutputPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(FeatureOutputPrinterTest, WritesTheProfilesOptions)
{
    const LivePrinter printer(GetParam());
    const IppAttributeMap& attributes = printer.Attributes();
    PatchedPdc documents = printer.MakeBasePdc();
    UpdateAllFeatures(documents, attributes, nullptr, true, false);

    const bool isOwnProfile = GetParam().parent_path() == FixturesDir() / "printers";
    const std::string key = (isOwnProfile ? "own/" : "real/") + GetParam().stem().string();
    const auto expected = ExpectedOptions().find(key);
    ASSERT_NE(expected, ExpectedOptions().end()) << key;
    EXPECT_EQ(documents.Options("psk:JobInputBin"), expected->second.InputBins);
    EXPECT_EQ(documents.Options("psk:JobOutputBin"), expected->second.OutputBins);
    EXPECT_EQ(documents.Options("psk:PageOutputQuality"), expected->second.Qualities);
    EXPECT_EQ(documents.Options("psk:PageResolution"), expected->second.Resolutions);
    EXPECT_EQ(documents.Options("psk:PageOutputColor"), expected->second.Colours);
    EXPECT_EQ(documents.Options("psk:PageOrientation"), expected->second.Orientations);
    // "copies-supported", "job-pages-per-set-supported", "multiple-document-handling-default".
    const std::map<std::string, std::tuple<const char*, const char*, const char*>> copies = {
        {"own/a4-mono-laser", {"999", "false", "c"}},
        {"own/letter-colour-laser", {"9999", "false", "c"}},
        {"own/photo-inkjet-borderless", {"99", "true", "u"}},
        {"real/a3-inkjet-mfp", {"99", "true", "u"}},
        {"real/colour-laser-mfp-letter", {"999", "true", "-"}},
        {"real/colour-laser-mfp-simplex-letter", {"255", "true", "u"}},
        {"real/inkjet-mfp-photo-tray", {"99", "true", "u"}},
        {"real/mono-laser-mfp-a4-two-bins", {"999", "true", "c"}},
        {"real/mono-laser-mfp-a4", {"999", "false", "c"}},
        {"real/photo-inkjet-borderless", {"99", "true", "u"}},
    };
    const auto& [maximum, blankPage, collate] = copies.at(key);
    EXPECT_EQ(documents.Text("/*/psk:JobCopiesAllDocuments/psf:MaxValue"), maximum);
    EXPECT_EQ(documents.Text("/*/qvpsk:DocumentInsertBlankPageRequired"), blankPage);
    const std::string uncollated = std::string("psk:Uncollated=") + (*collate == 'u' ? "true" : "false");
    const std::string collated = std::string("psk:Collated=") + (*collate == 'c' ? "true" : "false");
    EXPECT_EQ(documents.Options("psk:DocumentCollate"), (Strings{uncollated, collated}));
    // Collated copies of a PWG raster job carry their set size where the printer takes it.
    auto copied = Ticket(documents, Level("psk:JobCopiesAllDocuments", 3) +
                                        Select("psk:DocumentCollate", "psk:Collated"));
    EXPECT_EQ(Tasks::CopyCollateList::ShouldSendJobPagesPerSet(attributes, copied, "image/pwg-raster"),
              std::string(blankPage) == "false");
    EXPECT_FALSE(Tasks::CopyCollateList::ShouldSendJobPagesPerSet(attributes, copied, "application/pdf"));
    const auto sent = Tasks::CopyCollateList::GetCustomJobAttribute(copied, "application/pdf", false);
    EXPECT_EQ(Describe(sent.at(0)), "copies Integer 3");
    EXPECT_EQ(Describe(sent.at(1)), "multiple-document-handling Keyword separate-documents-collated-copies");

    // Of all profiles only the own colour laser staples ("finishings-supported"
    // 3,4,20,...); none reports a jog offset (14), so no offset feature anywhere.
    EXPECT_EQ(
        documents.Options("psk:JobStapleAllDocuments"),
        (key == "own/letter-colour-laser" ? Strings{"psk:None=true", "ns0000:Staple=false"} : Strings{}));
    EXPECT_TRUE(documents.Select("/*/psk:JobStapleAllDocuments").size() <= 1u);
    EXPECT_TRUE(documents.Select("/*/psk:JobBindAllDocuments").empty());
    for (const char* feature : {"psk:JobInputBin", "psk:JobOutputBin", "psk:PageOutputQuality",
                                "psk:PageResolution", "psk:PageOutputColor", "psk:PageOrientation"}) {
        EXPECT_EQ(documents.Select(std::string("/*/") + feature).size(), 1u) << feature;
    }
    // The PDC just written matches the printer it was written for.
    EXPECT_FALSE(Tasks::InputBinList::IsUpdateCapabilities(attributes, documents.pdc));
    if (!expected->second.OutputBins.empty()) {
        EXPECT_FALSE(Tasks::OutputBinList::IsUpdateCapabilities(attributes, documents.pdc));
    }

    // The default ticket sends the default tray.
    auto ticket =
        Tasks::Shared::ExtendWorkflowPrintTicket(Platform::Printing::CreateDefaultTicket(Model(documents)));
    EXPECT_EQ(
        Describe(Tasks::InputBinList::GetCustomJobAttribute(ticket, 0)).rfind("media-source Keyword ", 0),
        0u);
}

INSTANTIATE_TEST_SUITE_P(OwnProfiles, FeatureOutputPrinterTest,
                         ::testing::ValuesIn(TestPrinter::OwnProfiles()), ProfileTestName);
INSTANTIATE_TEST_SUITE_P(RealPrinters, FeatureOutputPrinterTest,
                         ::testing::ValuesIn(TestPrinter::SharedProfiles()), ProfileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FeatureOutputPrinterTest);

} // namespace
