// The whole catalogue in the PDC builder's order on every printer profile and
// real printer set, served by a real IPP printer: every block runs through,
// no feature is written twice, the PDC loads, and its default ticket gives
// sound sides, scaling, PIN and page-editing values.

#include "CatalogueBuilderOrder.h"
#include "LivePrinter.h"
#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Ipp/CachedAttributes.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::Features;

class LayoutFeaturesPrinterTest : public ::testing::TestWithParam<std::filesystem::path>
{
};

TEST_P(LayoutFeaturesPrinterTest, CatalogueInBuilderOrderGivesASoundPdcAndTicket)
{
    const LivePrinter printer(GetParam());
    const IppAttributeMap& attributes = printer.Attributes();

    PatchedPdc documents = printer.MakeBasePdc();
    const CataloguePatch patch = PatchCatalogueInBuilderOrder(documents.pdc, attributes, nullptr);
    EXPECT_TRUE(patch.Failures.empty()) << ::testing::PrintToString(patch.Failures);

    // No feature or parameter of the document element is there twice.
    std::map<std::string, int> counts;
    for (const XmlNode& child :
         documents.Select("/*/*[@psf2:psftype='Feature' or @psf2:psftype='ParameterDef']")) {
        ++counts["{" + child.NamespaceUri() + "}" + child.LocalName()];
    }
    for (const auto& [name, count] : counts) {
        EXPECT_EQ(count, 1) << name;
    }
    // At most one default per feature.
    for (const XmlNode& feature : documents.Select("/*/*[@psf2:psftype='Feature']")) {
        EXPECT_LE(feature.SelectNodesNS("*[@psf2:default='true']", Declarations()).size(), 1u)
            << feature.NodeName();
    }
    const bool twoSided = Tasks::DuplexBooklet(attributes, LogName::NOTOUTPUT).IsSupportDuplex();
    EXPECT_EQ(static_cast<bool>(documents.One("/*/qvpsk:JobDuplexBooklet")), twoSided);
    EXPECT_TRUE(documents.One("/*/psk:PageScaling"));
    // One size to fit to per size of the printer's paper-size list (no
    // user-defined sizes here; a printer without media-col-database has none).
    const auto shared = std::make_shared<const IppAttributeMap>(attributes);
    const Tasks::PaperSizeList paperSizes(shared, Tasks::MediaCollaboration(shared, LogName::NOTOUTPUT),
                                          LogName::NOTOUTPUT);
    EXPECT_EQ(documents.Select("/*/qvpsk:PageFitMediaSize/*").size(),
              paperSizes.GetPaperSizeItemList().size());
    EXPECT_EQ(documents.Select("/*/psk:JobNUpAllDocumentsContiguously/psf:Option").size(), 6u);

    auto ticket =
        Tasks::Shared::ExtendWorkflowPrintTicket(Platform::Printing::CreateDefaultTicket(Model(documents)));
    // "sides" is one of the printer's own values, or nothing.
    const auto sides = Tasks::DuplexBooklet::GetCustomJobAttribute(ticket);
    if (sides.has_value()) {
        const auto* supported = attributes.find("sides-supported");
        ASSERT_NE(supported, nullptr);
        const auto values = supported->GetStringArray();
        EXPECT_NE(std::find(values.begin(), values.end(), sides->second.GetKeywordArray().at(0)),
                  values.end());
    }
    // Secure print is off by default: no password goes out.
    EXPECT_FALSE(Tasks::SecurePrintList::IsSecurePrint(ticket));
    EXPECT_TRUE(Tasks::SecurePrintList::GetCustomJobAttribute(ticket, attributes, false).empty());
    EXPECT_EQ(Describe(Tasks::ScalingList::GetCustomJobAttribute()), "print-scaling Keyword none");
    const Tasks::ScalingPrint scaling;
    EXPECT_EQ(scaling.GetScalingOptionType(ticket), Tembrel::ScalingOptionType::None);
    EXPECT_EQ(scaling.GetScalingRate(ticket), 100);
    const Tasks::MultiplePage page;
    EXPECT_EQ(page.GetNUpNum(ticket), 0);
    EXPECT_EQ(page.GetOneInNxNPages(ticket), 0);
    EXPECT_EQ(page.GetPageOrder(ticket), 0);
    EXPECT_EQ(page.GetBorderLine(ticket), 1);
    EXPECT_FALSE(Tasks::MirrorPrint().IsChecked(ticket));
    EXPECT_FALSE(Tasks::ReversePrint().IsChecked(ticket));
    // Secure print exactly for a printer that takes a job password (a length
    // above 0); the PIN goes out as its digest whenever the printer lists one.
    const auto* length = attributes.find("job-password-supported");
    const bool takesPassword = length != nullptr &&
                               length->Kind() == Platform::Ipp::IppAttributeValueKind::Integer &&
                               !length->GetIntegerArray().empty() && length->GetIntegerArray().front() > 0;
    EXPECT_EQ(documents.Select("/*/*[local-name()='JobPasscode' or local-name()='JobPasscodeString']").size(),
              takesPassword ? 2u : 0u);
    if (takesPassword) {
        const std::string psk11 = " xmlns:psk11='" + Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1 + "'";
        auto pinTicket = Ticket(
            documents, "<psf:Feature name='psk11:JobPasscode'" + psk11 +
                           "><psf:Option name='psk:On'/></psf:Feature><psf:ParameterInit "
                           "name='psk11:JobPasscodeString'" +
                           psk11 + "><psf:Value xsi:type='xsd:string'>1234</psf:Value></psf:ParameterInit>");
        ASSERT_TRUE(Tasks::SecurePrintList::IsSecurePrint(pinTicket));
        const auto* methods = attributes.find("job-password-encryption-supported");
        if (methods == nullptr) {
            EXPECT_THROW(Tasks::SecurePrintList::GetCustomJobAttribute(pinTicket, attributes, true),
                         std::runtime_error);
        } else {
            const auto listed = methods->GetStringArray();
            const bool digest = std::find(listed.begin(), listed.end(), "sha2-256") != listed.end();
            const auto password = Tasks::SecurePrintList::GetCustomJobAttribute(pinTicket, attributes, true);
            ASSERT_EQ(password.size(), 2u);
            EXPECT_EQ(password[0].second.GetKeywordArray().at(0), digest ? "sha2-256" : "none");
            EXPECT_EQ(password[1].second.GetOctetStringArray().at(0).size(), digest ? 32u : 4u);
        }
    }
    if (twoSided) {
        EXPECT_EQ(Tasks::DuplexBooklet::GetOffset(ticket), 0);
        EXPECT_EQ(Tasks::DuplexBooklet::GetDvideCount(ticket), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(OwnProfiles, LayoutFeaturesPrinterTest,
                         ::testing::ValuesIn(TestPrinter::OwnProfiles()), ProfileTestName);
INSTANTIATE_TEST_SUITE_P(RealPrinters, LayoutFeaturesPrinterTest,
                         ::testing::ValuesIn(TestPrinter::SharedProfiles()), ProfileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LayoutFeaturesPrinterTest);

} // namespace
