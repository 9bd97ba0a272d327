// One job sent again and again, in this process, to a real printer's attribute
// set: the road changes the job's ticket while Dorrow delivers the pages on a
// thread of its own, and every job must still arrive whole, with the ticket's
// attributes, and laid out from the ticket Dorrow was handed.
// (Run under ThreadSanitizer too: scripts/test.sh --tsan.)
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "benchmarks/BenchmarkSupport.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer reports unordered accesses on any job that makes them, not
// only when they collide, and each job is several times slower.
constexpr int kJobs = 8;
#else
constexpr int kJobs = 20;
#endif
constexpr int kPages = 4;
constexpr int kPrinters = 5;

// Two pages a sheet side, both sides of the sheet.
const std::string kTicket =
    "<psf:PrintTicket "
    "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1\">"
    "<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\"><psf:Option>"
    "<psf:ScoredProperty name=\"psk:PagesPerSheet\"><psf:Value xsi:type=\"xsd:integer\">2"
    "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>"
    "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\">"
    "<psf:Option name=\"psk:TwoSidedLongEdge\"/></psf:Feature>"
    "</psf:PrintTicket>";

// Empty when the printer's job reached an end state (completed, cancelled or
// aborted) within a minute, else the state it was last seen in. ippeveprinter
// forgets a job a minute after its end.
std::string WaitForJobEnd(const FormatPrinter& printer, int jobId)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int last = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto response = printer.Ask(IPP_OP_GET_JOB_ATTRIBUTES, jobId);
        if (response && ippGetStatusCode(response.get()) == IPP_STATUS_ERROR_NOT_FOUND) {
            return {};
        }
        ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
        last = state != nullptr ? ippGetInteger(state, 0) : 0;
        if (last >= IPP_JSTATE_CANCELED) {
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "job " + std::to_string(jobId) + " still in job-state " + std::to_string(last);
}

// The mono laser's attribute set with the path geometry sample, N-up 2 and
// duplex: no job of the loop may fail, arrive without its pages, or carry
// attributes other than the ticket's.
TEST(PrintHostRepeatedJob, NUpDuplexJobAlwaysArrivesWithItsTicket)
{
    // ippeveprinter takes 5 to 15 s to "print" a job and answers busy
    // meanwhile: the jobs take turns on a few printers of the same attributes.
    std::vector<std::unique_ptr<FormatPrinter>> printers;
    std::vector<int> lastJob;
    for (int n = 0; n < kPrinters; ++n) {
        printers.push_back(std::make_unique<FormatPrinter>(
            "\"image/pwg-raster\"", (RealDataDir() / "printers" / "mono-laser-mfp-a4.conf").string()));
        ASSERT_EQ(printers.back()->RunExtension(), "");
        lastJob.push_back(0);
    }
    TemporaryFolder folder;
    WriteFile(folder / "ticket.xml", kTicket);
    Lumetra::Benchmarks::WriteRepeatedPagesJob(RealDataDir() / "xps" / "path-geometry-variants.xps", kPages,
                                               folder / "job.xps");

    constexpr int sidesPerSet = kPages / 2;
    std::string firstDocument;
    for (int job = 1; job <= kJobs; ++job) {
        SCOPED_TRACE("job " + std::to_string(job));
        const FormatPrinter& printer = *printers[job % kPrinters];
        int& previous = lastJob[job % kPrinters];
        ASSERT_EQ(previous == 0 ? std::string() : WaitForJobEnd(printer, previous), "");
        // Dorrow reports on standard error (a library of its own) when it
        // could not read the job's ticket and goes on without one.
        ::testing::internal::CaptureStderr();
        const auto run = RunPrint({"--printer", printer.Uri(), "--ticket", (folder / "ticket.xml").string(),
                                   (folder / "job.xps").string()});
        const std::string stderrText = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_GT(run.JobId(), 0) << run.output;
        EXPECT_NE(run.JobId(), previous) << run.output;
        previous = run.JobId();
        EXPECT_EQ(stderrText.find("job ticket"), std::string::npos) << stderrText;
        EXPECT_EQ(stderrText.find("print ticket cannot be read"), std::string::npos) << stderrText;

        const auto recorded = printer.JobAttributes(run.JobId());
        const auto keyword = [&](const char* name) {
            const auto* found = recorded.find(name);
            return found == nullptr ? std::vector<std::string>{} : found->GetKeywordArray();
        };
        const auto integer = [&](const char* name) {
            const auto* found = recorded.find(name);
            return found == nullptr ? std::vector<std::int32_t>{} : found->GetIntegerArray();
        };
        EXPECT_EQ(keyword("sides"), std::vector<std::string>{"two-sided-long-edge"});
        // The app lays the pages out itself: the printer puts one on a side.
        EXPECT_EQ(integer("number-up"), std::vector<std::int32_t>{1});

        const std::string document = printer.KeptDocument(run.JobId());
        const auto pages = Pdl::ReadPwgRaster(document);
        ASSERT_EQ(pages.size(), std::size_t(sidesPerSet));
        for (const auto& page : pages) {
            EXPECT_EQ(page.header.Duplex, CUPS_TRUE);
        }
        // Every job is laid out from the same ticket: the same document.
        if (job == 1) {
            firstDocument = document;
        } else {
            EXPECT_TRUE(document == firstDocument) << "the document differs from the first job's";
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

} // namespace
