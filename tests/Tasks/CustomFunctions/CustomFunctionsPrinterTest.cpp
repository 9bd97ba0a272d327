// The custom functions on the PDC of every printer profile and real printer
// set, served by a real IPP printer: written after the catalogue, no feature
// twice, the PDC loads, and its default ticket gives the defaults to a job.

#include "../Features/CatalogueBuilderOrder.h"
#include "../Features/LivePrinter.h"
#include "CustomFunctionsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::CustomFunctions;

// The parameter is the path of one printer profile, so each profile becomes a test of its own with
// its own LivePrinter.
class CustomFunctionsPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(CustomFunctionsPrinterTest, FeaturesAfterTheCatalogueGiveTheDefaultsToAJob)
{
    const LivePrinter printer(GetParam());
    const IppAttributeMap& attributes = printer.Attributes();

    PatchedPdc documents = printer.MakeBasePdc();
    const CataloguePatch patch = PatchCatalogueInBuilderOrder(documents.pdc, attributes, nullptr);
    EXPECT_TRUE(patch.Failures.empty()) << ::testing::PrintToString(patch.Failures);
    // The custom features go in after the catalogue has been patched, on the same document, so a
    // name that both write would show up twice in the count below.
    WriteCustomFunctions(documents.pdc, "US", nullptr);

    std::map<std::string, int> counts;
    for (const XmlNode& child :
         documents.Select("/*/*[@psf2:psftype='Feature' or @psf2:psftype='ParameterDef']")) {
        // The key is namespace plus local name, so two features that share a local name in
        // different namespaces are not taken for duplicates.
        ++counts["{" + child.NamespaceUri() + "}" + child.LocalName()];
    }
    for (const auto& [name, count] : counts) {
        EXPECT_EQ(count, 1) << name;
    }
    EXPECT_EQ(documents.Select("/*/psk:PageWatermark/qvpsk:*").size(), 2u);
    // Five is the length of the US date list, its None entry included; each option carries one
    // StringFormat.
    EXPECT_EQ(documents.Select("/*/qvpsk:PageDateFormatDateFormat/qvpsk:*/qvpsk:StringFormat").size(), 5u);
    EXPECT_TRUE(documents.One("/*/qvpsk:PageUserDefinedSizeTitle[@psf2:psftype='ParameterDef']"));

    // The default ticket of the PDC, as a job of a US user reads it.
    const ScopedHomeRegion region("US");
    const ScopedDataHome home;
    auto ticket =
        Tasks::Shared::ExtendWorkflowPrintTicket(Platform::Printing::CreateDefaultTicket(Model(documents)));
    const HeaderFooter headerFooter("US", FixedMoment);
    EXPECT_FALSE(headerFooter.GetIsHeaderFooter(ticket));
    EXPECT_EQ(headerFooter.GetHeaderFooterText(ticket), "Fri,3 May 2024 14:07:09");
    EXPECT_EQ(headerFooter.GetHeaderFooterPosition(ticket), Tembrel::HeaderFooterPosition::BottomRight);
    // The default ticket carries the PDC's default option Size11. A ticket with no font size
    // selection gives 12 instead, so 11 shows that the default really reached the ticket.
    EXPECT_EQ(headerFooter.GetFontSize(ticket), 11);
    EXPECT_EQ(headerFooter.GetFontSytle(ticket), Tembrel::FontSytle::Regular);
    HeaderFooter::YamlContents colours;
    EXPECT_EQ(headerFooter.GetFontColor(ticket, colours), 0xFF000000u);
    // The default background is Transparent, which gives 0 with no alpha, whatever the darkness or
    // colour.
    EXPECT_EQ(headerFooter.GetFontBackgroundColor(ticket, colours), 0u);

    const Watermark watermark("US", FixedMoment);
    EXPECT_FALSE(watermark.GetWatermarkIsChecked(ticket));
    EXPECT_FALSE(watermark.GetIsBringToFront(ticket));
    // Custom settings off and no title chosen: the file's default watermark on
    // every page.
    Tasks::Shared::WatermarkYamlFile records;
    records.Watermark.emplace(2);
    for (auto& record : *records.Watermark) {
        record.WatermarkStyle = "Use Text";
        record.FileAddress = "空欄";
        record.ChooseColor = "0";
    }
    (*records.Watermark)[0].Title = "ONE";
    (*records.Watermark)[1].Title = "CONFIDENTIAL";
    (*records.Watermark)[1].Text = "Confidential";
    // The records have to be on disk before SetWatermarkToXps runs, since the ticket names no
    // title and the choice then comes from this file.
    Tasks::Shared::YamlFileUtil::SaveYamlContentFromPath(
        LogName::NOTOUTPUT, Tasks::Shared::YamlFileUtil::GetYamlPath("WatermarkSampleFileOther.yml"),
        records);
    const auto chosen = watermark.SetWatermarkToXps(ticket, printer.Uri());
    // The default is the record titled CONFIDENTIAL, though it is second in the file: its text
    // comes back in the first slot, and the second slot stays unused.
    EXPECT_TRUE(chosen[0].isWaterMark);
    EXPECT_EQ(chosen[0].textSettings.text, u"Confidential");
    EXPECT_FALSE(chosen[1].isWaterMark);
}

INSTANTIATE_TEST_SUITE_P(OwnProfiles, CustomFunctionsPrinterTest,
                         ::testing::ValuesIn(TestPrinter::OwnProfiles()), ProfileTestName);
INSTANTIATE_TEST_SUITE_P(RealPrinters, CustomFunctionsPrinterTest,
                         ::testing::ValuesIn(TestPrinter::SharedProfiles()), ProfileTestName);
// GoogleTest reports a parameterised suite that ends up with no instances as a failure; this
// permits it, for a run where both profile lists are empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CustomFunctionsPrinterTest);

} // namespace
