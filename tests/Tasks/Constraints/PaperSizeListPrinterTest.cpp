#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "PrinterProfileSupport.h"
#include "Tasks/Constraints/MediaCollaboration.h"
#include "Tasks/Constraints/PaperSizeList.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

using namespace Lumetra::Testing;
using Tasks::CustomPaperSizeCaps;
using Tasks::CustomSizeRange;
using Tasks::FEEDDIRECTION;
using Tasks::Margin;
using Tasks::MediaCollaboration;
using Tasks::PaperSizeList;
using Tasks::Shared::LogName;

namespace {

constexpr auto Short = FEEDDIRECTION::ShortEdgeFirst;
constexpr auto Long = FEEDDIRECTION::LongEdgeFirst;

// One paper size as read by hand from the printer's attribute file: its
// media-col-database entries give the size, margins (hundredths of a mm times
// 10) and the first entry's feed direction.
struct SizeCheck
{
    const char* media;
    const char* pdcName;
    int width;
    int height;
    FEEDDIRECTION feed;
    int margin; // the same on every side
    bool borderless;
    bool isDefault;
};

struct PrinterExpectation
{
    const char* profile; // "own/<stem>" or "shared/<stem>"
    // Entries of the paper-size list, where counted by hand.
    std::optional<std::size_t> sizes;
    std::vector<SizeCheck> checks;
    bool customSupported;
    std::optional<std::vector<CustomPaperSizeCaps>> caps;
    bool mmModel;
    bool a3Model;
    // The input bins the media rules may name (media-source-supported with an
    // option, "auto" aside).
    std::set<std::string> bins;
    // Sizes that cannot be printed borderless on a printer with borderless sizes.
    std::vector<std::string> borderlessRules;
};

Margin Same(int value)
{
    return Margin{value, value, value, value};
}

const std::vector<PrinterExpectation> kExpectations = {
    // No media-col-database: the sizes of the base PDC, with the margins of
    // media-*-margin-supported; the maker's attributes allow custom sizes;
    // 76.2 mm raised to 148 mm; margins 423 from the attributes.
    {"own/a4-mono-laser",
     6,
     {{"iso_a4_210x297mm", "ISOA4", 210000, 297000, Short, 4230, false, true},
      {"iso_dl_110x220mm", "ISODLEnvelope", 110000, 220000, Short, 4230, false, false}},
     true,
     std::vector<CustomPaperSizeCaps>{
         CustomPaperSizeCaps("", CustomSizeRange{148000, 215900, 148000, 355600}, Same(4230), true)},
     true,
     false,
     {"ns0000:Tray1", "qvpsk:Manual"},
     {}},
    {"own/letter-colour-laser",
     9,
     {{"na_letter_8.5x11in", "NorthAmericaLetter", 215900, 279400, Short, 4200, false, true},
      {"iso_a3_297x420mm", "ISOA3", 297000, 420000, Short, 4200, false, false}},
     true,
     // The database's custom entry (76.2 mm) no longer matches the raised range.
     std::vector<CustomPaperSizeCaps>{
         CustomPaperSizeCaps("", CustomSizeRange{148000, 297000, 148000, 431800}, Same(4200), true)},
     false,
     true,
     {"ns0000:Tray1", "ns0000:Tray2", "qvpsk:Manual"},
     {}},
    {"own/photo-inkjet-borderless",
     6,
     {{"na_letter_8.5x11in", "NorthAmericaLetter", 215900, 279400, Short, 3000, true, true},
      {"iso_a4_210x297mm", "ISOA4", 210000, 297000, Short, 3000, false, false},
      {"na_index-4x6_4x6in", "NorthAmerica4x6", 101600, 152400, Short, 3000, true, false}},
     true,
     // A6 keeps the printer's minimum; the custom entry gives 3 mm.
     std::vector<CustomPaperSizeCaps>{
         CustomPaperSizeCaps("", CustomSizeRange{89000, 215900, 89000, 355600}, Same(3000), true)},
     false,
     false,
     {"ns0000:Tray1"},
     {"psk:ISOA4", "psk:ISOA6"}},
    // The real sets without media-col-database and without maker attributes:
    // the sizes of media-supported that the table knows, as the base PDC
    // gives them (the smallest non-zero margin of each side; borderless where
    // every margin list holds 0, which also allows custom sizes); every size
    // ruled out in every bin.
    {"shared/a3-inkjet-mfp",
     17,
     {{"iso_a4_210x297mm", "ISOA4", 210000, 297000, Short, 3000, true, true},
      {"iso_a3_297x420mm", "ISOA3", 297000, 420000, Short, 3000, true, false}},
     true,
     // A6 keeps the printer's minimum; the margins are the first of each list.
     std::vector<CustomPaperSizeCaps>{
         CustomPaperSizeCaps("", CustomSizeRange{88900, 287000, 127000, 431800}, Same(3000), true)},
     true,
     true,
     {"ns0000:Tray1"},
     {}},
    // It takes PDF, which allows custom sizes, but reports no custom range.
    {"shared/colour-laser-mfp-letter",
     18,
     {{"na_letter_8.5x11in", "NorthAmericaLetter", 215900, 279400, Short, 4230, false, true},
      {"iso_a4_210x297mm", "ISOA4", 210000, 297000, Short, 4230, false, false}},
     true,
     std::nullopt,
     false,
     false,
     {"qvpsk:Manual", "ns0000:Tray1", "ns0000:Tray2"},
     {}},
    {"shared/colour-laser-mfp-simplex-letter",
     12,
     {{"na_letter_8.5x11in", "NorthAmericaLetter", 215900, 279400, Short, 4000, false, true},
      {"iso_a6_105x148mm", "ISOA6", 105000, 148000, Short, 4000, false, false}},
     false,
     std::nullopt,
     false,
     false,
     {"ns0000:Tray1", "qvpsk:Manual"},
     {}},
    {"shared/inkjet-mfp-photo-tray",
     20,
     {{"na_letter_8.5x11in", "NorthAmericaLetter", 215900, 279400, Short, 2960, true, true},
      {"na_legal_8.5x14in", "NorthAmericaLegal", 215900, 355600, Short, 2960, true, false}},
     true,
     std::vector<CustomPaperSizeCaps>{
         CustomPaperSizeCaps("", CustomSizeRange{76200, 215900, 127000, 355600}, Same(2960), true)},
     false,
     false,
     {"ns0000:Tray1"},
     {}},
    {"shared/photo-inkjet-borderless",
     9,
     {{"na_letter_8.5x11in", "NorthAmericaLetter", 215900, 279400, Short, 3000, true, true},
      {"na_index-4x6_4x6in", "NorthAmerica4x6", 101600, 152400, Short, 3000, true, false}},
     true,
     // Each margin list begins with 0.
     std::vector<CustomPaperSizeCaps>{
         CustomPaperSizeCaps("", CustomSizeRange{89000, 215900, 127000, 1117600}, Same(0), true)},
     false,
     false,
     {"ns0000:Tray1"},
     {}},
    // The real sets with media-col-database.
    // It takes PDF: custom sizes within its custom range.
    {"shared/mono-laser-mfp-a4-two-bins",
     std::nullopt,
     {{"iso_a4_210x297mm", "ISOA4", 210000, 297000, Short, 4000, false, true},
      {"jpn_hagaki_100x148mm", "JapanHagakiPostcard", 100000, 148000, Short, 4000, false, false}},
     true,
     std::vector<CustomPaperSizeCaps>{
         CustomPaperSizeCaps("", CustomSizeRange{70000, 216000, 148000, 356000}, Same(4000), true)},
     true,
     false,
     {"ns0000:MPTray", "ns0000:Tray1"},
     {}},
    {"shared/mono-laser-mfp-a4",
     std::nullopt,
     {{"iso_a4_210x297mm", "ISOA4", 210000, 297000, Short, 4230, false, true},
      {"iso_a5_148x210mm", "ISOA5", 148000, 210000, Long, 4230, false, false},
      {"iso_dl_110x220mm", "ISODLEnvelope", 110000, 220000, Short, 4230, false, false}},
     false,
     std::nullopt,
     true,
     false,
     {"qvpsk:Manual", "ns0000:Tray1"},
     {}},
};

// Each printer profile, started as a real IPP printer: its attributes fetched
// with the app's request and turned into the paper-size list and media rules.
class PaperSizeListPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(PaperSizeListPrinterTest, SizesCustomRangesAndMediaRulesAsTheAttributeFileSays)
{
    const PrinterExpectation* expected = FindExpectation(kExpectations, GetParam());
    ASSERT_NE(expected, nullptr) << "no expectations for " << GetParam();

    TestPrinter printer(GetParam());
    const auto attributes = FetchAttributes(printer);
    ASSERT_NE(attributes, nullptr);

    const MediaCollaboration media(attributes, LogName::NOTOUTPUT);
    const PaperSizeList list(attributes, media, LogName::NOTOUTPUT);

    const auto& items = list.GetPaperSizeItemList();
    if (expected->sizes.has_value()) {
        EXPECT_EQ(items.size(), *expected->sizes);
    }
    for (const SizeCheck& check : expected->checks) {
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const auto& pair) { return pair.first == check.media; });
        ASSERT_NE(item, items.end()) << check.media;
        EXPECT_EQ(item->second,
                  Tasks::PaperSizeItem(check.pdcName, check.width, check.height, check.feed,
                                       Same(check.margin), false, check.isDefault, check.borderless))
            << check.media;
    }
    EXPECT_EQ(list.IsCustomMediaSizeSupported(), expected->customSupported);
    EXPECT_EQ(list.GetCustomPaperSizeCapsList(), expected->caps);
    EXPECT_EQ(list.IsMmModel(), expected->mmModel);
    EXPECT_EQ(list.IsA3Model(), expected->a3Model);
    EXPECT_EQ(list.IsMmModel(), PaperSizeList::IsMmModelFromAttribute(attributes) && !items.empty());

    // Every size's dimensions and every custom range lie in the published range.
    if (!items.empty() || (expected->caps && !expected->caps->empty())) {
        ASSERT_TRUE(list.GetPaperSizeItemSupportRange().has_value());
        const CustomSizeRange range = *list.GetPaperSizeItemSupportRange();
        for (const auto& [name, item] : items) {
            EXPECT_TRUE(range.WidthMin <= item.Width && item.Width <= range.WidthMax) << name;
            EXPECT_TRUE(range.HeightMin <= item.Height && item.Height <= range.HeightMax) << name;
        }
    }

    const auto rules = media.GetInvalidCollaborationList(false, false);
    std::vector<MediaCollaboration::Combination> borderless;
    for (const auto& rule : rules) {
        for (const auto& entry : rule) {
            if (entry.Feature == "psk:JobInputBin") {
                EXPECT_TRUE(expected->bins.contains(entry.Option)) << entry.Option;
            }
        }
        if (rule.back().Option == "psk:Borderless") {
            borderless.push_back(rule);
        }
    }
    std::vector<MediaCollaboration::Combination> expectedBorderless;
    for (const std::string& size : expected->borderlessRules) {
        expectedBorderless.push_back({{"psk:PageMediaSize", size}, {"psk:PageBorderless", "psk:Borderless"}});
    }
    EXPECT_EQ(borderless, expectedBorderless);
    if (media.GetMediaCollaboration().empty()) {
        // Without a database the printer does not tell which tray holds
        // which size: every tray takes every size the list offers, and no
        // rule rules one out in a named tray.
        for (const auto& rule : rules) {
            if (rule.size() != 2 || rule.back().Feature != "psk:JobInputBin") {
                continue;
            }
            const std::string size = rule.front().Option.substr(rule.front().Option.find(':') + 1);
            EXPECT_TRUE(std::none_of(items.begin(), items.end(),
                                     [&](const auto& item) { return item.second.PdcName == size; }))
                << rule.front().Option << " ruled out in " << rule.back().Option;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OwnProfiles, PaperSizeListPrinterTest,
                         ::testing::ValuesIn(TestPrinter::OwnProfiles()), ProfileTestName);
INSTANTIATE_TEST_SUITE_P(RealPrinters, PaperSizeListPrinterTest,
                         ::testing::ValuesIn(TestPrinter::SharedProfiles()), ProfileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PaperSizeListPrinterTest);

// A label printer that names every size by its own PWG self-describing name
// and takes continuous rolls of three widths: the list offers its named sizes
// by the dimensions their names give (in the IPP-derived namespace, under
// their own names), the roll and custom bounds are no sizes, and one custom
// size spans the three ranges.
TEST(PaperSizeListLabelPrinterTest, OwnNamedSizesByTheirDimensionsAndOneCustomSizeOverTheRanges)
{
    TestPrinter printer(FixturesDir() / "printer-kinds" / "label-printer-rolls.conf");
    const auto attributes = FetchAttributes(printer);
    ASSERT_NE(attributes, nullptr);
    const MediaCollaboration media(attributes, LogName::NOTOUTPUT);
    const PaperSizeList list(attributes, media, LogName::NOTOUTPUT);

    struct Size
    {
        const char* media;
        int width;
        int height;
        bool isDefault;
    };
    const Size sizes[] = {
        {"om_small-address-label_29x90mm", 29000, 90000, false},
        {"om_address-label_38x90mm", 38000, 90000, false},
        {"om_shipping-label_62x100mm", 62000, 100000, true},
        {"om_name-badge-label_62x29mm", 62000, 29000, false},
        {"om_file-folder-label_12x87mm", 12000, 87000, false},
        {"om_round-label_24x24mm", 24000, 24000, false},
    };
    const auto& items = list.GetPaperSizeItemList();
    std::vector<std::string> offered;
    for (const auto& [name, item] : items) {
        offered.push_back(name);
    }
    std::vector<std::string> named;
    for (const Size& size : sizes) {
        named.push_back(size.media);
    }
    EXPECT_EQ(offered, named);
    // Nor do the base capabilities, made before the app's, offer a roll's bounds.
    std::vector<std::string> notes;
    std::vector<std::string> base;
    for (const auto& size : Platform::Printing::BasePdcGenerator::PaperSizes(*attributes, notes)) {
        base.push_back(size.keyword);
    }
    EXPECT_EQ(base, named);
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.media);
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const auto& pair) { return pair.first == size.media; });
        ASSERT_NE(item, items.end());
        Tasks::PaperSizeItem expected(size.media, size.width, size.height, Short, Same(0), false,
                                      size.isDefault, true);
        expected.IsOwnName = true;
        EXPECT_EQ(item->second, expected);
    }
    EXPECT_TRUE(list.IsCustomMediaSizeSupported());
    EXPECT_EQ(list.GetCustomPaperSizeCapsList(),
              (std::vector<CustomPaperSizeCaps>{
                  CustomPaperSizeCaps("", CustomSizeRange{12000, 62000, 12700, 1000000}, Same(0), true)}));
}

// The same printer end to end: the extension's capabilities offer the named
// sizes and the custom size, and a job on the default ticket asks the printer
// for the default label by its dimensions.
TEST(PaperSizeListLabelPrinterTest, TheCapabilitiesOfferTheLabelsAndAJobAsksForItsLabel)
{
    using namespace Lumetra::Testing::PrintJob;
    ScopedDataHome home;
    FormatPrinter printer("\"image/pwg-raster\"",
                          (FixturesDir() / "printer-kinds" / "label-printer-rolls.conf").string());
    ASSERT_EQ(printer.RunExtension("Labels"), "");
    const auto stored = Platform::Printing::CapabilitiesStore::Load("Labels");
    ASSERT_TRUE(stored.has_value());
    const auto capabilities =
        Platform::Printing::LoadCapabilities(stored->pdc, stored->pdr ? &*stored->pdr : nullptr);
    const auto ticket = Platform::Printing::CreateDefaultTicket(capabilities);
    const auto feature = ticket->GetFeature("PageMediaSize", Tasks::PrintSchema::PRINT_TICKET_SCHEMA);
    ASSERT_NE(feature, nullptr);
    std::vector<std::string> options;
    for (const auto& option : feature->Options()) {
        options.push_back(option->Name());
    }
    EXPECT_EQ(options, (std::vector<std::string>{"om_small-address-label_29x90mm", "om_address-label_38x90mm",
                                                 "om_shipping-label_62x100mm", "om_name-badge-label_62x29mm",
                                                 "om_file-folder-label_12x87mm", "om_round-label_24x24mm",
                                                 "CustomMediaSize"}));
    ASSERT_NE(feature->GetSelectedOption(), nullptr);
    EXPECT_EQ(feature->GetSelectedOption()->Name(), "om_shipping-label_62x100mm");

    TemporaryFolder folder;
    const auto run = RunPrint({"--printer", printer.Uri(), "--printer-name", "Labels",
                               (RealDataDir() / "xps" / "dash-styles-600x800.xps").string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto recorded = printer.JobAttributes(run.JobId());
    ASSERT_NE(recorded.find("media-col"), nullptr);
    const auto& mediaCol = recorded.at("media-col").GetCollectionArray().at(0);
    ASSERT_NE(mediaCol.find("media-size"), nullptr);
    const auto& size = mediaCol.at("media-size").GetCollectionArray().at(0);
    EXPECT_EQ(size.at("x-dimension").GetIntegerArray(), std::vector<std::int32_t>{6200});
    EXPECT_EQ(size.at("y-dimension").GetIntegerArray(), std::vector<std::int32_t>{10000});
}

TEST(PaperSizeListRealPrintersTest, AreAllThere)
{
    EXPECT_EQ(TestPrinter::SharedProfiles().size(), 7u);
}

} // namespace
