// Stapling from the ticket to the printer, through `lumetra print` on test
// printers with staple finishings: the enterprise laser whose stapler sits in
// its mailbox finisher (no "top" bin, no jog offset) gets "finishings" 4 in
// whichever bin the job goes to; on a printer whose finisher is the "top" bin,
// a staple choice with another bin is left out, and the job says so on its
// error stream.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;

std::filesystem::path EnterpriseLaser()
{
    return FixturesDir() / "printer-kinds" / "enterprise-laser-stapler-four-bins.conf";
}

// The ticket choosing the output bin (an option of the IPP-derived
// namespace) and stapling or not.
std::string StapleTicket(const std::string& bin, bool staple)
{
    const std::string stapleOption = staple ? "ns0000:Staple" : "psk:None";
    return "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:ns0000=\"" +
           Tasks::PrintSchema::PRINT_TICKET_SCHEMA_IPP +
           "\" "
           "xmlns:qvpsk=\"" +
           Tasks::PrintSchema::QVPRINT_TICKET_SCHEMA +
           "\" version=\"1\">"
           "<psf:Feature name=\"psk:JobOutputBin\"><psf:Option name=\"" +
           bin +
           "\"/></psf:Feature>"
           "<psf:Feature name=\"psk:JobStapleAllDocuments\"><psf:Option name=\"" +
           stapleOption + "\"/></psf:Feature></psf:PrintTicket>";
}

std::filesystem::path Article()
{
    return RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
}

// The enterprise laser with its mailbox finisher as the maker's "top" bin.
std::string WithTopFinisherBin()
{
    std::ifstream file(EnterpriseLaser());
    std::stringstream text;
    text << file.rdbuf();
    std::string profile = std::regex_replace(
        text.str(), std::regex("ATTR keyword output-bin-supported [^\n]*"),
        "ATTR keyword output-bin-supported \"face-down\",\"top\",\"mailbox-1\",\"mailbox-2\"");
    return profile;
}

std::string Recorded(const FormatPrinter& printer, int jobId, const std::string& name)
{
    const auto recorded = printer.JobAttributes(jobId);
    const auto* value = recorded.find(name);
    if (value == nullptr) {
        return "none";
    }
    std::string text;
    for (const std::int32_t member : value->GetEnumArray()) {
        text += (text.empty() ? "" : " ") + std::to_string(member);
    }
    return text;
}

TEST(JobFinishingsPrinterTest, StaplingReachesThePrinterOrTheJobSaysWhyNot)
{
    struct Row
    {
        const char* What;
        bool TopFinisher; // the printer's finisher is its "top" bin
        const char* Bin;
        bool Staple;
        const char* Finishings; // as the printer recorded them
        const char* Told;       // on the error stream; "" for nothing
    };
    const Row rows[] = {
        {"mailbox finisher, stapled in mailbox 1", false, "ns0000:Mailbox1", true, "4", ""},
        {"mailbox finisher, stapled in mailbox 3", false, "ns0000:Mailbox3", true, "4", ""},
        {"mailbox finisher, not stapled", false, "ns0000:Mailbox2", false, "3", ""},
        {"top finisher, stapled there", true, "qvpsk:SFoutput", true, "4", ""},
        {"top finisher, stapling asked in mailbox 1", true, "ns0000:Mailbox1", true, "3",
         "finishing Staple left out: the printer does it only in the output bin SFoutput, and the job goes "
         "to Mailbox1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        ScopedDataHome home;
        TemporaryFolder folder;
        std::filesystem::path profile = EnterpriseLaser();
        if (row.TopFinisher) {
            profile = folder / "top-finisher.conf";
            WriteFile(profile, WithTopFinisherBin());
        }
        FormatPrinter printer("\"application/pdf\"", profile.string());
        ASSERT_EQ(printer.RunExtension(), "");
        WriteFile(folder / "ticket.xml", StapleTicket(row.Bin, row.Staple));
        const auto run = RunPrint(
            {"--printer", printer.Uri(), "--ticket", (folder / "ticket.xml").string(), Article().string()});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Recorded(printer, run.JobId(), "finishings"), row.Finishings);
        if (*row.Told == '\0') {
            EXPECT_EQ(run.errors.find("left out"), std::string::npos) << run.errors;
        } else {
            EXPECT_NE(run.errors.find(std::string("lumetra print: ") + row.Told), std::string::npos)
                << run.errors;
        }
    }
}

} // namespace
