// What `lumetra print` announces a document as, against a real printer
// (ippeveprinter keeping its documents): a document the app passes through
// unchanged goes as its own type, a type the printer does not take and a
// document without pages end the command with one clear line, and nothing
// reaches the printer.
#include <gtest/gtest.h>

#include <sstream>

#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Xps/XpsPackageGenerator.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;

// The lines the command wrote on its error stream.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A document the printer lists goes as its own type, not as the format the
// printer's converted pages would take ("image/pwg-raster" here).
TEST(PrintHostDocumentFormat, PassThroughIsAnnouncedAsItsOwnType)
{
    FormatPrinter printer("\"image/pwg-raster\",\"image/urf\"");
    TemporaryFolder folder;
    const std::string urf = std::string("UNIRAST") + '\0' + std::string(64, '\x01');
    WriteFile(folder / "page.urf", urf);
    const auto run =
        RunPrint({"--printer", printer.Uri(), "--content-type", "image/URF", (folder / "page.urf").string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("(image/urf)"), std::string::npos) << run.output;
    EXPECT_EQ(printer.KeptDocument(run.JobId()), urf);
    EXPECT_EQ(printer.KeptDocumentPath(run.JobId()).extension(), ".urf");
}

// A PDF for a raster-only printer, an empty document and an XPS document
// without pages: each fails with one line saying why, and no job arrives.
TEST(PrintHostDocumentFormat, DocumentsThePrinterCannotPrintFailBeforeAnythingIsSent)
{
    FormatPrinter printer("\"image/pwg-raster\"");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    WriteFile(folder / "document.pdf", "%PDF-1.4\n% a document the app does not read\n%%EOF\n");
    WriteFile(folder / "empty.pdf", "");
    auto noPages = Xps::MinimalPackage("");
    auto& items = noPages.Items();
    items.erase(items.begin() + 4); // the page
    items[3].data = std::string("<FixedDocument xmlns=\"") + Xps::kXpsNamespace + "\"></FixedDocument>";
    WriteFile(folder / "no-pages.xps", noPages.Build());

    struct Case
    {
        const char* what;
        std::string document;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"PDF to a raster-only printer", (folder / "document.pdf").string(),
         "does not accept documents of the type \"application/pdf\" (it accepts image/pwg-raster)"},
        {"empty PDF", (folder / "empty.pdf").string(), "the document is empty"},
        {"XPS without pages", (folder / "no-pages.xps").string(), "the document has no pages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = RunPrint({"--printer", printer.Uri(), c.document});
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output, "");
        const auto lines = Lines(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(printer.JobIds().empty());
}

// Real printers, each with the formats it lists: an office inkjet that takes
// PCLm but neither PDF nor PWG raster gets PCLm; a laser that takes URF, PCL
// and PostScript only fails the job with one line naming what it takes, and
// receives nothing.
TEST(PrintHostDocumentFormat, ARealPrinterGetsTheFirstOfPdfPwgRasterAndPclmThatItLists)
{
    struct Case
    {
        const char* printer;
        const char* format;  // what the job arrives as; empty: the job fails
        const char* message; // the failure's line holds this
    };
    const std::vector<Case> cases = {
        {"colour-inkjet-pclm-only-duplex-letter", "application/PCLm", ""},
        {"colour-inkjet-pclm-only-simplex-letter", "application/PCLm", ""},
        {"mono-laser-pclm-ps-duplex-a4", "application/PCLm", ""},
        {"mono-laser-pdf-pclm-duplex-letter", "application/pdf", ""},
        {"mono-laser-urf-pcl-ps-only-a4", "",
         "the printer takes none of the formats this app prints (application/pdf, image/pwg-raster, "
         "application/PCLm): it takes application/octet-stream, application/PCL, application/postscript"},
    };
    const auto document = RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        FormatPrinter printer(
            FormatPrinter::AsItIs{RealDataDir() / "printers" / "second-set" / (std::string(c.printer) + ".conf")});
        ASSERT_EQ(printer.RunExtension(c.printer), "");
        const auto run = RunPrint({"--printer", printer.Uri(), "--printer-name", c.printer, document.string()});
        if (*c.format == '\0') {
            EXPECT_EQ(run.status, 1) << run.output;
            const auto lines = Lines(run.errors);
            ASSERT_EQ(lines.size(), 1u) << run.errors;
            EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
            EXPECT_TRUE(printer.JobIds().empty());
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.output.find(std::string("(") + c.format + ")"), std::string::npos) << run.output;
        const std::string kept = printer.KeptDocument(run.JobId());
        EXPECT_EQ(kept.substr(0, 4), "%PDF") << c.format;
        if (std::string(c.format) == "application/PCLm") {
            EXPECT_NE(kept.find("PCLm"), std::string::npos);
        }
    }
}

} // namespace
