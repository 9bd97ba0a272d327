#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Ipp/IppPrintDevice.h"

using namespace Platform::Ipp;

// A printer's default name is its own "printer-name" when that makes a file
// name, else its host, port and path: two printers never share one by default.
TEST(IppPrintDeviceTest, DefaultNameTellsPrintersApart)
{
    const struct
    {
        const char* Uri;
        IppAttributeMap Attributes;
        const char* Name;
    } cases[] = {
        {"ipp://127.0.0.1:8631/ipp/print",
         {{"printer-name", IppAttributeValue::CreateNameWithoutLanguage("Office Laser")}},
         "Office Laser"},
        {"ipp://127.0.0.1:8631/ipp/print",
         {{"printer-name", IppAttributeValue::CreateNameWithLanguage({"fr", "Bureau"})}},
         "Bureau"},
        {"ipp://127.0.0.1:8631/ipp/print", {}, "127.0.0.1_8631_ipp_print"},
        {"ipp://127.0.0.1:8632/ipp/print", {}, "127.0.0.1_8632_ipp_print"},
        {"ipps://printer.example:443/ipp/print/", {}, "printer.example_443_ipp_print"},
        {"ipp://[::1]:631/printers/Office%20A", {}, "__1_631_printers_Office_A"},
        // A name that leaves nothing of a file name stands back.
        {"ipp://127.0.0.1:8631/ipp/print",
         {{"printer-name", IppAttributeValue::CreateNameWithoutLanguage("..")}},
         "127.0.0.1_8631_ipp_print"},
        {"ipp://127.0.0.1:8631/ipp/print",
         {{"printer-name", IppAttributeValue::CreateNameWithoutLanguage("/:/")}},
         "127.0.0.1_8631_ipp_print"},
        {"ipp://127.0.0.1:8631/ipp/print",
         {{"printer-name", IppAttributeValue::CreateNameWithoutLanguage("")}},
         "127.0.0.1_8631_ipp_print"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Uri);
        EXPECT_EQ(IppPrintDevice::DefaultName(c.Uri, c.Attributes), c.Name);
    }
    // Without a name given, the device goes by its address.
    EXPECT_EQ(IppPrintDevice("ipp://127.0.0.1:8631/ipp/print").PrinterName(), "127.0.0.1_8631_ipp_print");
    EXPECT_EQ(IppPrintDevice("ipp://127.0.0.1:8631/ipp/print", "Desk").PrinterName(), "Desk");
}

// Only printer URIs pass: nothing is sent for any other.
TEST(IppPrintDeviceTest, CheckUriRefusesWhatIsNoPrinter)
{
    const struct
    {
        const char* Uri;
        const char* Reason; // empty: accepted
    } cases[] = {
        {"ipp://127.0.0.1:8631/ipp/print", ""},
        {"ipps://printer.example/ipp/print", ""},
        {"http://127.0.0.1:631/printers/Office", ""},
        {"https://printer.example/ipp/print", ""},
        {"file:///etc/passwd", "unsupported URI scheme \"file\""},
        {"ftp://127.0.0.1/printer", "unsupported URI scheme \"ftp\""},
        {"socket://127.0.0.1:9100", "unsupported URI scheme \"socket\""},
        {"ipp:///ipp/print", "names no host"},
        {"not a uri", "not a valid printer URI"},
        {"", "not a valid printer URI"},
        {"ipp://user:secret@127.0.0.1:8631/ipp/print", ""},
        {"ftp://user:secret@127.0.0.1/printer", "unsupported URI scheme \"ftp\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Uri);
        if (*c.Reason == '\0') {
            EXPECT_NO_THROW(IppPrintDevice::CheckUri(c.Uri));
            continue;
        }
        try {
            IppPrintDevice::CheckUri(c.Uri);
            ADD_FAILURE() << "accepted";
        } catch (const IppRequestError& e) {
            EXPECT_EQ(e.PrinterUri(), Platform::MaskUriPassword(c.Uri));
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
        }
    }
    // The name made from the address: host, port and path only, or the whole
    // text of what is no URI, its password masked either way.
    EXPECT_EQ(IppPrintDevice::AddressName("ipp://user:secret@127.0.0.1:8631/ipp/print"),
              "127.0.0.1_8631_ipp_print");
    EXPECT_EQ(IppPrintDevice::AddressName("ipp://user:secret@"), "ipp___user");
}
