/*
 * Runs the printer and model name lookups against a test printer and checks where a name or
 * address comes from. One test fills PrinterInfo from the printer itself and then from the record
 * saved under the queue name; the others store capabilities through RecordPrinter and find the
 * printer again by that name. PrinterInfo and ModelNameUtil are shared by the whole process and
 * keep the device they were given, so the tests that use them reset them before and after.
 */
#include <gtest/gtest.h>

#include "Lumetra/Models/PrinterInfo.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Ipp/PrinterLookup.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

class PrinterInfoPrinterTest : public Lumetra::Testing::TestPrinterSuite<PrinterInfoPrinterTest>
{
  public:
    static std::filesystem::path ProfilePath()
    {
        return Lumetra::Testing::TestPrinter::OwnProfile("photo-inkjet-borderless");
    }
};

TEST_F(PrinterInfoPrinterTest, WithoutAnInformationFileTheModelNameComesFromThePrinterAndIsSaved)
{
    const std::string name = "Photo: Inkjet";
    // No record may exist for this name yet, or the first read below would not show that the
    // printer was asked.
    ASSERT_TRUE(Tasks::Shared::MappedFileUtil::IsNotExistInformationFile(name));
    auto& info = PrinterInfo::GetInstance();
    info.Reset();
    info.SetInstance(std::make_shared<Platform::Ipp::IppPrintDevice>(Printer().Uri(), name));

    ASSERT_TRUE(info.Informations());
    EXPECT_EQ(info.Informations()->ModelName, "Test Photo Inkjet");
    EXPECT_EQ(info.Informations()->UpdatePDC, -1);
    EXPECT_EQ(info.GetModelNameForParameter(), "test photo inkjet");
    EXPECT_FALSE(Tasks::Shared::MappedFileUtil::IsNotExistInformationFile(name));

    // A later process reads the saved record instead of asking the printer.
    info.Reset();
    // This is not the test printer's address, so a matching model name must come from the record
    // saved under the same queue name.
    info.SetInstance(std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", name));
    ASSERT_TRUE(info.Informations());
    EXPECT_EQ(info.Informations()->ModelName, "Test Photo Inkjet");
    info.Reset();
}

// Records the printer under the name as the hosts do when they serve it.
void RecordPrinter(const std::string& name, const std::string& uri)
{
    const auto dir = Lumetra::Testing::FixturesDir() / "tickets";
    Platform::Printing::CapabilitiesStore::Save(
        name, Platform::Xml::XmlDocument::FromFile(dir / "final-pdc.xml"),
        Platform::Xml::XmlDocument::FromFile(dir / "final-pdr.xml"), uri);
}

TEST_F(PrinterInfoPrinterTest, APrinterIsFoundByTheNameTheHostsRecordedItUnder)
{
    const std::string uri = Printer().Uri();
    const std::string withPassword = "ipp://user:secret@" + uri.substr(uri.find("://") + 3);
    RecordPrinter("Lookup Recorded", uri);
    RecordPrinter("Lookup With Password", withPassword);
    struct Row
    {
        const char* Name;
        std::string Uri; // empty: not found
    };
    const Row rows[] = {
        {"Lookup Recorded", uri},
        {"Lookup With Password", ""}, // recorded masked: it could not reach the printer
        {"Lookup Never Served", ""},
        {"", ""},
        {"..", ""},
    };
    for (const auto& row : rows) {
        const auto found = Platform::Ipp::FindPrinterByName(row.Name);
        // A failed lookup is turned into an empty string, so one comparison covers both the found
        // and the not-found rows.
        EXPECT_EQ(found ? found->PrinterUri() : std::string(), row.Uri) << row.Name;
        if (found) {
            EXPECT_EQ(found->PrinterName(), row.Name);
        }
    }
}

TEST_F(PrinterInfoPrinterTest, TheModelNameOfAQueueIsAskedAgainOnlyWhileThePrinterIsNotFound)
{
    const std::string name = "Model: Queue";
    auto& util = ModelNameUtil::GetInstance();
    util.Reset();
    PrinterInfo::GetInstance().Reset();

    EXPECT_EQ(util.GetModelNameFromQueueName(name), std::string()) << "not recorded yet";
    EXPECT_EQ(util.GetModelNameWithVendorNameFromQueueName(name, "Test"), "");

    RecordPrinter(name, Printer().Uri());
    // The same call gave an empty name before the printer was recorded. It succeeds now without a
    // reset, so an empty answer is not kept.
    EXPECT_EQ(util.GetModelNameFromQueueName(name), std::string("Test Photo Inkjet"));
    // The lookup also hands the queue to PrinterInfo, which is why both singletons are reset at
    // the end.
    EXPECT_EQ(PrinterInfo::GetInstance().PrintQueueName(), name);
    struct Row
    {
        const char* Vendor;
        const char* Expected;
    };
    // A vendor that already leads the model name is not added again, whatever its case. "Maker"
    // does not lead it, so it is put in front with a space.
    for (const auto& row : {Row{"Test", "Test Photo Inkjet"}, Row{"TEST", "Test Photo Inkjet"},
                            Row{"Maker", "Maker Test Photo Inkjet"}}) {
        EXPECT_EQ(util.GetModelNameWithVendorNameFromQueueName(name, row.Vendor), row.Expected) << row.Vendor;
    }
    // The device is kept: another name gives the same printer.
    const auto kept = util.GetIppPrintDeviceFromPrinterName("Another Queue");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->PrinterUri(), Printer().Uri());
    util.Reset();
    PrinterInfo::GetInstance().Reset();
}

} // namespace
} // namespace Lumetra::Models
