#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "BasePdcChecks.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::BasePdcChecks;
using Platform::Printing::BasePdcGenerator;

// What each real printer's base PDC must say about its paper: the normal margin
// on every side of every size (µm), whether every size is also offered
// borderless, the custom size range, and whether PIN printing is offered.
struct RealSet
{
    const char* set;  // file name without ".conf"
    long long margin;
    bool borderless;
    const char* customRange;
    bool pin;
};

const RealSet kRealSets[] = {
    {"a3-inkjet-mfp", 3000, true, "88900x127000-287000x431800", false},
    {"colour-laser-mfp-letter", 4230, false, "0x0-0x0", false},
    {"colour-laser-mfp-simplex-letter", 4000, false, "92000x143000-217000x357000", false},
    {"inkjet-mfp-photo-tray", 2960, true, "76200x127000-215900x355600", false},
    {"mono-laser-mfp-a4-two-bins", 4000, false, "70000x148000-216000x356000", false},
    {"mono-laser-mfp-a4", 4230, false, "98120x148080-215900x359910", true},
    {"photo-inkjet-borderless", 3000, true, "89000x127000-215900x1117600", false},
};

void CheckRealSet(const std::filesystem::path& profile, const Platform::Printing::BasePdc& result)
{
    const auto stem = profile.stem().string();
    const auto row = std::find_if(std::begin(kRealSets), std::end(kRealSets),
                                  [&](const RealSet& set) { return stem == set.set; });
    ASSERT_NE(row, std::end(kRealSets)) << "no expectations for the real printer " << stem;
    CheckPaperAreas(result, row->margin, row->borderless);
    EXPECT_EQ(RootChild(result.pdc, "ns0000:MediaSizeRangeSupported").InnerText(), row->customRange);
    EXPECT_EQ(static_cast<bool>(RootChild(result.pdc, "psk11:JobPasscode")), row->pin);
    EXPECT_EQ(static_cast<bool>(RootChild(result.pdc, "psk11:JobPasscodeString")), row->pin);
}

// Each printer profile, started as a real IPP printer: its attributes fetched
// in one request and turned into the base PDC and PDR.
class BasePdcGeneratorPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(BasePdcGeneratorPrinterTest, GivesDocumentsTheAppCanPatch)
{
    TestPrinter printer(GetParam());
    const Platform::Ipp::IppPrintDevice device(printer.Uri());
    const auto attributes = BasePdcGenerator::FetchPrinterAttributes(device);
    ASSERT_TRUE(attributes.contains("media-supported"));

    const auto result = BasePdcGenerator::Generate(attributes);
    for (const auto& note : result.notes) {
        std::cout << "note: " << note << "\n";
    }
    CheckInvariants(result, attributes);
    CheckPaperSizes(result, attributes);
    CheckDefaults(result, attributes);
    if (GetParam().parent_path() != FixturesDir() / "printers") {
        CheckRealSet(GetParam(), result);
    }

    // The same printer gives the same documents.
    const auto again = BasePdcGenerator::Generate(BasePdcGenerator::FetchPrinterAttributes(device));
    EXPECT_EQ(again.pdc.GetXml(), result.pdc.GetXml());
    EXPECT_EQ(again.pdr.GetXml(), result.pdr.GetXml());
}


INSTANTIATE_TEST_SUITE_P(OwnProfiles, BasePdcGeneratorPrinterTest, ::testing::ValuesIn(TestPrinter::OwnProfiles()),
                         ProfileTestName);
INSTANTIATE_TEST_SUITE_P(RealPrinters, BasePdcGeneratorPrinterTest,
                         ::testing::ValuesIn(TestPrinter::SharedProfiles()), ProfileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BasePdcGeneratorPrinterTest);

TEST(BasePdcGeneratorRealPrintersTest, AreAllThere)
{
    EXPECT_FALSE(TestPrinter::SharedProfiles().empty());
}

// The worked example of the design, served by a real printer, gives exactly
// the golden PDC (identifier aside) and PDR.
TEST(BasePdcGeneratorGoldenPrinterTest, MonoLaserExampleMatchesTheGoldenDocuments)
{
    TestPrinter printer(FixturesDir() / "pdc" / "mono-laser-a4.conf");
    const auto attributes = BasePdcGenerator::FetchPrinterAttributes(printer.Uri(), std::chrono::seconds(10));
    const auto result = BasePdcGenerator::Generate(attributes);

    std::string pdc = result.pdc.GetXml();
    const auto at = pdc.find(result.capabilitiesChangeId);
    ASSERT_NE(at, std::string::npos);
    pdc.replace(at, result.capabilitiesChangeId.size(), "{IDENTIFIER}");
    EXPECT_EQ(pdc, ReadFile(FixturesDir() / "pdc" / "mono-laser-a4.pdc.xml"));
    EXPECT_EQ(result.pdr.GetXml(), ReadFile(FixturesDir() / "pdc" / "mono-laser-a4.pdr.xml"));
    EXPECT_TRUE(result.notes.empty());
    CheckInvariants(result, attributes);
}

TEST(BasePdcGeneratorGoldenPrinterTest, UnreachablePrinterIsAnError)
{
    std::string uri;
    {
        TestPrinter printer(FixturesDir() / "pdc" / "mono-laser-a4.conf");
        uri = printer.Uri();
    }
    EXPECT_THROW(BasePdcGenerator::FetchPrinterAttributes(uri, std::chrono::milliseconds(2000)),
                 Platform::Printing::PdcGenError);
}

}  // namespace
