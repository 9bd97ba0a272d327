// What real printers' sets record of a job that `lumetra print` sends, each
// printer offering its real formats: a colour printer whose default colour
// mode is "auto" prints in colour; two-sided printing stays two-sided on plain
// paper where the printer rules it out only on some media types of some
// sizes; a printer with neither a default source nor "tray-1" prints; a print
// queue without "media-size-supported" gets the size by name.
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Hosts/PrintJobTestSupport.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;
using Platform::Ipp::IppAttributeMap;
using Platform::Ipp::IppAttributeValueKind;

std::string Ticket(const std::string& body)
{
    return "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:qvpsk=\"http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords\" "
           "version=\"1\">" +
           body + "</psf:PrintTicket>";
}

const std::string kTwoSided = Ticket(
    "<psf:Feature name=\"qvpsk:JobDuplexBooklet\"><psf:Option name=\"qvpsk:Duplex\"/></psf:Feature>"
    "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\">"
    "<psf:Option name=\"psk:TwoSidedLongEdge\"/></psf:Feature>");
const std::string kA4 = Ticket(
    "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"/></psf:Feature>");

std::string Keyword(const IppAttributeMap& job, const char* name)
{
    const auto* value = job.find(name);
    if (value == nullptr || value->Count() == 0 || value->Kind() != IppAttributeValueKind::Keyword) {
        return "(none)";
    }
    return value->GetKeywordArray().front();
}

// The "media-source" of the job's "media-col".
std::string MediaSource(const IppAttributeMap& job)
{
    const auto* value = job.find("media-col");
    if (value == nullptr || value->Kind() != IppAttributeValueKind::Collection ||
        value->GetCollectionArray().empty()) {
        return "(none)";
    }
    return Keyword(value->GetCollectionArray().front(), "media-source");
}

struct JobCase
{
    const char* what;
    const char* printer; // in the second set unless it starts with "first/"
    std::string ticket;  // empty: the printer's defaults
    std::function<void(const IppAttributeMap&)> check;
};

TEST(RealPrinterJobAttributes, TheJobCarriesWhatThePrinterNeeds)
{
    const std::vector<JobCase> cases = {
        {"colour by default when the printer's default is auto", "first/inkjet-mfp-photo-tray", "",
         [](const IppAttributeMap& job) { EXPECT_EQ(Keyword(job, "print-color-mode"), "color"); }},
        {"colour by default on a business inkjet too", "colour-inkjet-pdf-duplex-media-type-constraints", "",
         [](const IppAttributeMap& job) { EXPECT_EQ(Keyword(job, "print-color-mode"), "color"); }},
        {"two-sided on Letter plain paper", "colour-inkjet-duplex-media-type-constraints", kTwoSided,
         [](const IppAttributeMap& job) { EXPECT_EQ(Keyword(job, "sides"), "two-sided-long-edge"); }},
        {"two-sided on Letter plain paper, PDF", "colour-inkjet-pdf-duplex-media-type-constraints", kTwoSided,
         [](const IppAttributeMap& job) { EXPECT_EQ(Keyword(job, "sides"), "two-sided-long-edge"); }},
        {"no default source and no tray-1: the printer's automatic source", "simulated-mono-laser-no-default-tray",
         "", [](const IppAttributeMap& job) { EXPECT_EQ(MediaSource(job), "auto"); }},
        {"a print queue without media-size-supported", "cups-queue-mono-three-sizes", kA4,
         [](const IppAttributeMap& job) {
             EXPECT_EQ(Keyword(job, "media"), "iso_a4_210x297mm");
             // It lists no source: none is sent.
             EXPECT_EQ(MediaSource(job), "(none)");
         }},
    };
    const auto document = RealDataDir() / "xps" / "dash-styles-600x800.xps";
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = c.printer;
        auto profile = RealDataDir() / "printers" / "second-set";
        if (name.rfind("first/", 0) == 0) {
            name = name.substr(6);
            profile = RealDataDir() / "printers";
        }
        FormatPrinter printer(FormatPrinter::AsItIs{profile / (name + ".conf")});
        const std::string extension = printer.RunExtension(name);
        if (!extension.empty()) {
            ADD_FAILURE() << extension;
            continue;
        }
        TemporaryFolder folder;
        std::vector<std::string> arguments = {"--printer", printer.Uri(), "--printer-name", name};
        if (!c.ticket.empty()) {
            WriteFile(folder / "ticket.xml", c.ticket);
            arguments.insert(arguments.end(), {"--ticket", (folder / "ticket.xml").string()});
        }
        arguments.push_back(document.string());
        const auto run = RunPrint(arguments);
        if (run.status != 0 || run.JobId() <= 0) {
            ADD_FAILURE() << "the job failed: " << run.errors << run.output;
            continue;
        }
        c.check(printer.JobAttributes(run.JobId()));
    }
}

} // namespace
