#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <iostream>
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
    LUMETRA_REQUIRE_SHARED_DIR();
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
