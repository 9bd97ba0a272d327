/*
 * Checks the naming rules and keyword tables that need no answering printer. The first test gives
 * PrinterInfo a device with a fixed queue name and resets it afterwards, because that singleton
 * outlives the test. The rest call static functions, so they depend on no order.
 */
#include <gtest/gtest.h>

#include "Lumetra/Models/FeatureNameAndNamespaces.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Lumetra::Models {
namespace {

TEST(PrinterInfoTest, NamesOfTheSessionsPrinter)
{
    auto& info = PrinterInfo::GetInstance();
    info.SetInstance(std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", "Office:2\\B"));
    EXPECT_EQ(info.PrintQueueName(), "Office:2\\B");
    // The colon and the backslash are dropped, not replaced, so Office:2\B becomes Office2B, while
    // PrintQueueName keeps the name as given.
    EXPECT_EQ(info.ValidPrinterName(), "Office2B");
    EXPECT_EQ(info.GetSerialNumberForParameter(), "");
    // For this device the serial number is an empty string but the UUID is "0", so callers cannot
    // test both for emptiness in the same way.
    EXPECT_EQ(info.GetUUIDForParameter(), "0");
    info.Reset();

    // The text up to the first space is cut off as the maker. A value without a space has no model
    // part and gives nullopt, as do an empty and a missing one.
    EXPECT_EQ(PrinterInfo::ModelNameOfMakeAndModel(std::string("Maker ABC-1234 series")), "ABC-1234 series");
    EXPECT_EQ(PrinterInfo::ModelNameOfMakeAndModel(std::string("ABC1234")), std::nullopt);
    EXPECT_EQ(PrinterInfo::ModelNameOfMakeAndModel(std::string()), std::nullopt);
    EXPECT_EQ(PrinterInfo::ModelNameOfMakeAndModel(std::nullopt), std::nullopt);
}

TEST(ModelNameUtilTest, SeriesVendorAndUsbRules)
{
    // The given name stays first and its counterpart follows: the suffix is added when missing and
    // removed when present, with "Series" recognised in either case.
    EXPECT_EQ(ModelNameUtil::GetModelNamesSuffixSeries(std::string("ABC-1234")),
              (std::vector<std::string>{"ABC-1234", "ABC-1234 series"}));
    EXPECT_EQ(ModelNameUtil::GetModelNamesSuffixSeries(std::string("ABC-1234 Series")),
              (std::vector<std::string>{"ABC-1234 Series", "ABC-1234"}));
    EXPECT_TRUE(ModelNameUtil::GetModelNamesSuffixSeries(std::string()).empty());

    EXPECT_EQ(ModelNameUtil::WithVendorName("abc-1", "Maker"), "Maker abc-1");
    EXPECT_EQ(ModelNameUtil::WithVendorName("MAKER abc-1", "Maker"), "MAKER abc-1");
    EXPECT_EQ(ModelNameUtil::WithVendorName("", "Maker"), "");

    const Platform::Ipp::IppPrintDevice usb("ipp://localhost/printers/P", "P");
    const Platform::Ipp::IppPrintDevice network("ipp://192.0.2.1/ipp/print", "P");
    // The host decides, as both devices have the same queue name: localhost counts as USB, a
    // network address does not, and a null device gives false.
    EXPECT_TRUE(ModelNameUtil::IsUsbConnection(&usb));
    EXPECT_FALSE(ModelNameUtil::IsUsbConnection(&network));
    EXPECT_FALSE(ModelNameUtil::IsUsbConnection(nullptr));
}

TEST(FeatureNameAndNamespacesTest, KeywordAndPaperTables)
{
    // The exact sizes make an entry added to or dropped from either table fail here, even if no
    // lookup below touches it.
    EXPECT_EQ(FeatureNameAndNamespaces::featureNameAndXmlNamespaces().size(), 87u);
    EXPECT_EQ(FeatureNameAndNamespaces::PaperSizeNameSpace().size(), 36u);
    EXPECT_EQ(FeatureNameAndNamespaces::GetXmlNamespaces("PageMediaSize"), Tasks::PrintSchema::PRINT_TICKET_SCHEMA);
    EXPECT_EQ(FeatureNameAndNamespaces::GetXmlNamespaces("JobQuietMode"), Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA);
    EXPECT_EQ(FeatureNameAndNamespaces::GetXmlNamespaces("JobPasscodeString"),
              Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1);
    EXPECT_EQ(FeatureNameAndNamespaces::GetXmlNamespaces("JobNUpPresentationDirection"),
              Tasks::PrintSchema::PRINT_TICKET_SCHEMA_IPP);
    EXPECT_EQ(FeatureNameAndNamespaces::GetXmlNamespaces("NoSuchKeyword"), "");
    EXPECT_EQ(FeatureNameAndNamespaces::GetInstanceName("NoSuchKeyword"), std::nullopt);
}

}  // namespace
}  // namespace Lumetra::Models
