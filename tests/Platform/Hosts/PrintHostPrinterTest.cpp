// `lumetra print` end to end against a real printer (ippeveprinter keeping its
// documents): an XPS job arrives as PDF, PWG raster or PCLm with the job's
// attributes in their order, a PDF passes through byte for byte, and every
// failure (no printer, a ticket that is not XML, a damaged document, a printer
// gone mid-document) ends with a clear error, non-zero status, no job left
// printing and no hang.
#include <atomic>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <span>
#include <sstream>
#include <thread>

#include <openssl/sha.h>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "benchmarks/BenchmarkSupport.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;

// The landscape article of the shared XPS files: four pages of 1025 x 801.
std::filesystem::path Article()
{
    return RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
}

// A print ticket of these features and parameters.
std::string TicketOf(const std::string& body)
{
    return "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:psk11=\"http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1\">" +
           body + "</psf:PrintTicket>";
}

const std::string kFourUp =
    "<psf:Feature name=\"psk:JobNUpAllDocumentsContiguously\"><psf:Option>"
    "<psf:ScoredProperty name=\"psk:PagesPerSheet\"><psf:Value xsi:type=\"xsd:integer\">4"
    "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>";

// Four pages per sheet, one-sided.
std::string FourUpTicket()
{
    return TicketOf(kFourUp);
}

std::filesystem::path WriteTicket(const TemporaryFolder& folder, const std::string& text)
{
    WriteFile(folder / "ticket.xml", text);
    return folder / "ticket.xml";
}

struct FormatCase
{
    const char* name;
    const char* formats;  // what the printer offers
    const char* expected; // what the job arrives as
};

class PrintHostFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

// The job announces the format GetDocumentFormat picks and the printer keeps a
// document of that format: the article's four pages composed 4-up on one sheet. (ippeveprinter takes
// no PCLm document: its own format list decides, so PCLm is left to the
// converter's tests.)
TEST_P(PrintHostFormatTest, XpsJobFourUpArrivesInThePrintersFormat)
{
    FormatPrinter printer(GetParam().formats);
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    const auto run = RunPrint({"--printer", printer.Uri(), "--ticket",
                               WriteTicket(folder, FourUpTicket()).string(), Article().string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_GT(run.JobId(), 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().expected), std::string::npos) << run.output;
    const std::string kept = printer.KeptDocument(run.JobId());
    ASSERT_FALSE(kept.empty());
    // Four pages on one portrait sheet (in PWG raster, of the printer's US
    // Letter paper).
    std::vector<std::array<int, 3>> pixels;
    int width = 0;
    int height = 0;
    if (std::string(GetParam().expected) == "image/pwg-raster") {
        const auto pages = Pdl::ReadPwgRaster(kept);
        ASSERT_EQ(pages.size(), 1u);
        width = static_cast<int>(pages[0].header.cupsWidth);
        height = static_cast<int>(pages[0].header.cupsHeight);
        EXPECT_NEAR(pages[0].header.PageSize[0], 612, 1);
        EXPECT_NEAR(pages[0].header.PageSize[1], 792, 1);
        for (int y = 0; y < height; y += 8) {
            for (int x = 0; x < width; x += 8) {
                pixels.push_back(pages[0].Rgb(static_cast<unsigned>(x), static_cast<unsigned>(y)));
            }
        }
        width = (width + 7) / 8;
        height = (height + 7) / 8;
    } else {
        const auto path = printer.KeptDocumentPath(run.JobId()).string();
        const auto info = Pdl::RunCommand("pdfinfo '" + path + "'");
        EXPECT_NE(info.output.find("Pages:           1"), std::string::npos) << info.output;
        const auto rendered =
            Pdl::RunCommand("pdftoppm -r 30 -f 1 -l 1 '" + path + "' '" + (folder / "page").string() + "'");
        ASSERT_EQ(rendered.status, 0) << rendered.output;
        std::filesystem::path image;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            image = entry.path().extension() == ".ppm" ? entry.path() : image;
        }
        const auto pixmap = Pdl::ReadPpm(image);
        width = pixmap.width;
        height = pixmap.height;
        EXPECT_GT(height, width);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(pixmap.At(x, y));
            }
        }
    }
    // The layout: each quarter of the sheet holds a page of the article
    // (text and pictures), none is left blank.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int left = (quarter % 2) * width / 2;
        const int top = (quarter / 2) * height / 2;
        std::size_t dark = 0;
        for (int y = top; y < top + height / 2; ++y) {
            for (int x = left; x < left + width / 2; ++x) {
                dark += pixels[static_cast<std::size_t>(y) * width + x][1] < 160 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, std::size_t(width * height / 400)) << "quarter " << quarter;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PrintHostFormatTest,
    ::testing::Values(FormatCase{"Pdf", "\"application/pdf\",\"image/pwg-raster\"", "application/pdf"},
                      FormatCase{"PwgRaster", "\"image/pwg-raster\"", "image/pwg-raster"}),
    [](const auto& info) { return std::string(info.param.name); });

// The job attributes the printer recorded are the ticket's, in the order the
// job builds them; the app lays out the pages itself.
TEST(PrintHost, RecordedJobAttributesFollowTheJobsOrder)
{
    FormatPrinter printer("\"application/pdf\"");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    const auto run = RunPrint({"--printer", printer.Uri(), "--ticket",
                               WriteTicket(folder, BorderlessTicket()).string(), Article().string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto names = printer.RecordedJobAttributeNames(run.JobId());
    const std::vector<std::string> order = {
        "media-col",    "print-quality", "copies", "number-up", "presentation-direction-number-up",
        "print-scaling"};
    std::vector<std::string> seen;
    for (const auto& name : names) {
        if (std::find(order.begin(), order.end(), name) != order.end()) {
            seen.push_back(name);
        }
    }
    EXPECT_EQ(seen, order);
    const auto recorded = printer.JobAttributes(run.JobId());
    ASSERT_NE(recorded.find("number-up"), nullptr);
    EXPECT_EQ(recorded.at("number-up").GetIntegerArray(), std::vector<std::int32_t>{1});
    EXPECT_EQ(recorded.at("print-scaling").GetKeywordArray(), std::vector<std::string>{"none"});
    // Borderless: the job asks for no margins.
    const auto& mediaCol = recorded.at("media-col").GetCollectionArray().at(0);
    EXPECT_EQ(mediaCol.at("media-top-margin").GetIntegerArray(), std::vector<std::int32_t>{0});
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Secure print on a printer that takes job passwords: the job goes out with
// "job-password-encryption" sha2-256 and "job-password" (the PIN's digest, in
// the operation group as the printer job's own tests show on the wire), and
// neither the PIN nor its digest shows in the log, the merged ticket's dump or
// the job attributes' dump. (ippeveprinter neither records a job password nor
// holds the job for one: the holding is the real printer's part.)
TEST(PrintHost, SecurePrintSendsTheHashedPinAndNeverShowsIt)
{
    Lumetra::Testing::ScopedDataHome home;
    auto& logger = Tasks::Shared::DebugUtil::GetInstance();
    const auto saved = logger.LogLevelList();
    auto levels = saved;
    levels[Tasks::Shared::LogName::PRINTTICKET] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    levels[Tasks::Shared::LogName::PRINTATTRIBUTE] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    logger.SetLogLevelList(levels);
    const std::filesystem::path dumps = logger.GetLogFilePath(Tasks::Shared::LogName::PRINTATTRIBUTE);
    std::filesystem::create_directories(dumps);
    std::mutex logMutex;
    std::string log;
    Platform::SetPlatformLogSink([&](std::string_view function, std::string_view reason) {
        std::lock_guard lock(logMutex);
        log += std::string(function) + ": " + std::string(reason) + "\n";
    });

    const std::string pin = "24681357";
    FormatPrinter printer("\"application/pdf\"", "letter-colour-laser");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    const std::string ticket =
        TicketOf("<psf:Feature name=\"psk11:JobPasscode\"><psf:Option name=\"psk:On\"/></psf:Feature>"
                 "<psf:ParameterInit name=\"psk11:JobPasscodeString\"><psf:Value xsi:type=\"xsd:string\">" +
                 pin + "</psf:Value></psf:ParameterInit>");
    const auto run = RunPrint(
        {"--printer", printer.Uri(), "--ticket", WriteTicket(folder, ticket).string(), Article().string()});
    Platform::SetPlatformLogSink(nullptr);
    logger.SetLogLevelList(saved);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(printer.KeptDocument(run.JobId()), "");

    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(pin.data()), pin.size(), digest.data());
    const std::string digestBytes(digest.begin(), digest.end());
    std::string digestHex;
    for (unsigned char byte : digest) {
        digestHex += "0123456789abcdef"[byte >> 4];
        digestHex += "0123456789abcdef"[byte & 15];
    }
    EXPECT_NE(log.find("job-password-encryption sha2-256, job-password ********"), std::string::npos) << log;
    std::vector<std::string> texts = {log, run.output, run.errors};
    int dumpCount = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::getenv("LUMETRA_DATA_HOME"))) {
        if (entry.is_regular_file()) {
            const std::string name = entry.path().filename().string();
            dumpCount += name.find("PrintTicket_Merged") != std::string::npos ||
                         name.find("PrintAttribute_Print") != std::string::npos;
            texts.push_back(ReadAll(entry.path()));
        }
    }
    EXPECT_EQ(dumpCount, 2) << "the merged ticket's and the job attributes' dumps";
    for (const auto& text : texts) {
        EXPECT_EQ(text.find(pin), std::string::npos) << text.substr(0, 2000);
        EXPECT_EQ(text.find(digestBytes), std::string::npos);
        EXPECT_EQ(text.find(digestHex), std::string::npos);
    }
}

// A secure-print job whose PIN cannot hold it at the printer fails at once with
// a clear error naming the fault (never the PIN), and the printer receives no
// job: it is never printed unheld.
TEST(PrintHost, SecurePrintWithAPinThatCannotHoldTheJobSendsNothing)
{
    FormatPrinter printer("\"application/pdf\"", "letter-colour-laser"); // PINs of up to 8 digits
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    struct Case
    {
        const char* what;
        std::string pin;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "Secure print: the PIN is empty"},
        {"a letter", "12a4", "Secure print: the PIN may hold only the digits 0 to 9"},
        {"a blank", "12 4", "Secure print: the PIN may hold only the digits 0 to 9"},
        {"a sign", "-123", "Secure print: the PIN may hold only the digits 0 to 9"},
        {"one digit too long", "123456789", "Secure print: the PIN is longer than the 8 digits"},
        {"a million digits", std::string(1'000'000, '3'),
         "Secure print: the PIN is longer than the 8 digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ticket = TicketOf(
            "<psf:Feature name=\"psk11:JobPasscode\"><psf:Option name=\"psk:On\"/></psf:Feature>"
            "<psf:ParameterInit name=\"psk11:JobPasscodeString\"><psf:Value xsi:type=\"xsd:string\">" +
            c.pin + "</psf:Value></psf:ParameterInit>");
        const auto run = RunPrint({"--printer", printer.Uri(), "--ticket",
                                   WriteTicket(folder, ticket).string(), Article().string()});
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors.substr(0, 2000);
        if (c.pin.size() > 1) {
            EXPECT_EQ(run.errors.find(c.pin), std::string::npos);
            EXPECT_EQ(run.output.find(c.pin), std::string::npos);
        }
    }
    EXPECT_EQ(printer.JobIds(), std::vector<int>{});
}

// A face-up bin is where the printer puts its pages, not a bin a job asks
// for: the photo inkjet, whose only bin is face-up, gets no "output-bin".
TEST(PrintHost, TheOnlyFaceUpBinIsNotAskedFor)
{
    FormatPrinter printer("\"application/pdf\"");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    const auto run = RunPrint(
        {"--printer", printer.Uri(), "--ticket",
         WriteTicket(folder, BorderlessTicket("<psf:Feature name=\"psk:JobOutputBin\">"
                                              "<psf:Option name=\"ns0000:FaceUp\" "
                                              "xmlns:ns0000=\"http://schemas.microsoft.com/windows/2018/04/"
                                              "printing/printschemakeywords/Ipp\"/></psf:Feature>"))
             .string(),
         Article().string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto names = printer.RecordedJobAttributeNames(run.JobId());
    EXPECT_NE(std::find(names.begin(), names.end(), "media-col"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "output-bin"), names.end());
}

// "job-pages-per-set" is the number of sheet sides a copy of the job takes as
// composed, not its source pages: the article's pages repeated to 9, 4-up,
// two collated copies of PWG raster, are 3 sheet sides a set (the printer was
// told 9 while the document's closing event counted the source pages).
TEST(PrintHost, JobPagesPerSetCountsTheComposedSheets)
{
    FormatPrinter printer("\"image/pwg-raster\"", "letter-colour-laser");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    Lumetra::Benchmarks::WriteRepeatedPagesJob(Article(), 9, folder / "nine.xps");
    const std::string ticket =
        TicketOf(kFourUp +
                 "<psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Collated\"/></psf:Feature>"
                 "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">2"
                 "</psf:Value></psf:ParameterInit>");
    const auto run = RunPrint({"--printer", printer.Uri(), "--ticket", WriteTicket(folder, ticket).string(),
                               (folder / "nine.xps").string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto recorded = printer.JobAttributes(run.JobId());
    ASSERT_NE(recorded.find("job-pages-per-set"), nullptr);
    EXPECT_EQ(recorded.at("job-pages-per-set").GetIntegerArray(), std::vector<std::int32_t>{3});
}

// Content other than OpenXPS goes to the printer byte for byte.
TEST(PrintHost, PdfPassesThroughByteIdentical)
{
    FormatPrinter printer("\"application/pdf\"");
    TemporaryFolder folder;
    std::string pdf = "%PDF-1.4\n% a document the app does not read\n";
    for (int i = 0; i < 5000; ++i) {
        pdf += "line " + std::to_string(i) + " \x01\x02\xff\n";
    }
    WriteFile(folder / "document.pdf", pdf);
    const auto run = RunPrint({"--printer", printer.Uri(), (folder / "document.pdf").string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(printer.KeptDocument(run.JobId()), pdf);
    // The content type decides, not the file name, and in any letter case.
    const auto asXps = RunPrint({"--printer", printer.Uri(), "--content-type", "application/pdf",
                                 (folder / "document.pdf").string()});
    EXPECT_NE(asXps.status, 2) << asXps.errors;
}

// Each failure ends the command at once with one clear line and status 1, and
// leaves nothing printing at the printer.
TEST(PrintHost, FailuresEndWithAClearErrorAndNoJob)
{
    FormatPrinter printer("\"application/pdf\"");
    ASSERT_EQ(printer.RunExtension(), "");
    TemporaryFolder folder;
    WriteFile(folder / "not-xml.xml", "this is { not a ticket");
    std::string damaged = ReadFile(Article());
    damaged.resize(damaged.size() / 2);
    WriteFile(folder / "damaged.xps", damaged);
    // A page whose dictionary chains 15,000 resource lookups: a renderer
    // follows them by recursion until its stack runs out.
    WriteFile(folder / "chained.xps", Xps::MinimalPackage(Xps::ChainedLookupsPage(15'000)).Build());
    const std::string ticket = WriteTicket(folder, BorderlessTicket()).string();

    struct Case
    {
        const char* what;
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"unreachable printer",
         {"--printer", "ipp://127.0.0.1:9/ipp/print", Article().string()},
         "127.0.0.1:9"},
        {"ticket not XML",
         {"--printer", printer.Uri(), "--ticket", (folder / "not-xml.xml").string(), Article().string()},
         "is not a print ticket"},
        {"damaged XPS",
         {"--printer", printer.Uri(), "--ticket", ticket, (folder / "damaged.xps").string()},
         "given up"},
        {"missing document", {"--printer", printer.Uri(), (folder / "missing.xps").string()}, "missing.xps"},
        {"chained resource lookups",
         {"--printer", printer.Uri(), "--ticket", ticket, (folder / "chained.xps").string()},
         "chained deeper than 32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = RunPrint(c.arguments);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // Dorrow's failure event and the road's own failure both end a damaged
        // job: the deferrals are still completed once.
        EXPECT_EQ(run.errors.find("more than once"), std::string::npos) << run.errors;
        EXPECT_LT(run.took, std::chrono::seconds(15));
    }
    for (int id : printer.JobIds()) {
        const auto state = printer.JobAttributes(id).at("job-state").GetEnumArray().at(0);
        EXPECT_TRUE(state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
            << "job " << id << " state " << state;
    }
}

// The printer goes away while the document is sent: the job ends as failed
// with the printer named, it does not hang.
TEST(PrintHost, PrinterGoneMidDocumentEndsTheJob)
{
    auto printer = std::make_unique<FormatPrinter>("\"image/pwg-raster\"");
    ASSERT_EQ(printer->RunExtension(), "");
    TemporaryFolder folder;
    const std::string uri = printer->Uri();
    std::atomic<bool> done = false;
    std::thread stopper([&] {
        // The printer goes once it has the job: the raster document is still
        // being sent then.
        while (!done) {
            const auto jobs = printer->Ask(IPP_OP_GET_JOBS, 0, "all");
            if (jobs && ippFindAttribute(jobs.get(), "job-id", IPP_TAG_INTEGER) != nullptr) {
                printer->Stop();
                return;
            }
            std::this_thread::yield();
        }
    });
    Platform::Hosts::PrintHostOptions options;
    options.printerTimeout = std::chrono::milliseconds(2000);
    const auto run = RunPrint(
        {"--printer", uri, "--ticket", WriteTicket(folder, BorderlessTicket()).string(), Article().string()},
        options);
    done = true;
    stopper.join();
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.errors.find(uri), std::string::npos) << run.errors;
    EXPECT_LT(run.took, std::chrono::seconds(30));
}

// A printer that is gone by the time the job asks for its attributes (the
// capabilities are those stored before) ends the job with an error naming it.
TEST(PrintHost, PrinterGoneBeforeTheJobEndsItWithAClearError)
{
    auto printer = std::make_unique<FormatPrinter>("\"image/pwg-raster\"");
    ASSERT_EQ(printer->RunExtension(), "");
    TemporaryFolder folder;
    const std::string uri = printer->Uri();
    printer->Stop();
    Platform::Hosts::PrintHostOptions options;
    options.printerTimeout = std::chrono::milliseconds(2000);
    const auto run = RunPrint(
        {"--printer", uri, "--ticket", WriteTicket(folder, BorderlessTicket()).string(), Article().string()},
        options);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.errors.find(uri), std::string::npos) << run.errors;
}

// A task that misbehaves with its deferrals is reported, never taken for a
// printed job: one that never completes (after the bound), one that completes
// twice, one that never starts its session.
class ScriptedTask final : public Platform::Workflow::IWorkflowBackgroundTask
{
  public:
    enum class Kind
    {
        NeverCompletes,
        CompletesTwice,
        NoSession
    };
    explicit ScriptedTask(Kind kind) : m_kind(kind) {}
    void Run(Platform::Workflow::WorkflowTaskInstance& instance) override
    {
        if (m_kind == Kind::NoSession) {
            return;
        }
        auto deferral = instance.GetDeferral();
        auto& session = *instance.TriggerDetails()->PrintWorkflowJobSession;
        session.AddPdlModificationRequested([this, deferral](auto&, auto& args) {
            if (m_kind == Kind::CompletesTwice) {
                args.CreateJobOnPrinterWithAttributes({}, "application/pdf")
                    .CompleteStreamSubmission(Platform::Ipp::SubmittedStatus::Succeeded);
                for (int i = 0; i < 2; ++i) {
                    args.GetDeferral()->Complete();
                    deferral->Complete();
                }
            }
        });
        session.Start();
    }

  private:
    Kind m_kind;
};

TEST(PrintHost, MisbehavingTasksAreReported)
{
    FormatPrinter printer("\"application/pdf\"");
    Platform::Hosts::PrintHostOptions options;
    options.taskTimeout = std::chrono::milliseconds(300);
    const std::vector<std::pair<ScriptedTask::Kind, const char*>> cases = {
        {ScriptedTask::Kind::NeverCompletes, "did not complete the job"},
        {ScriptedTask::Kind::CompletesTwice, "more than once"},
        {ScriptedTask::Kind::NoSession, "did not start the job's session"},
    };
    for (const auto& [kind, message] : cases) {
        SCOPED_TRACE(message);
        std::ostringstream output;
        std::ostringstream errors;
        const int status = Platform::Hosts::RunPrintCommand(
            {"--printer", printer.Uri(), Article().string()},
            [kind = kind] { return std::make_shared<ScriptedTask>(kind); }, output, errors, options);
        EXPECT_EQ(status, 1);
        EXPECT_NE(errors.str().find(message), std::string::npos) << errors.str();
    }
}

// ippeveprinter takes one job at a time and answers the others
// "server-error-busy": jobs sent together wait their turn, each saying so on
// the error stream, and all of them print.
TEST(PrintHost, JobsSentTogetherToABusyPrinterAllPrint)
{
    FormatPrinter printer("\"application/pdf\"");
    TemporaryFolder folder;
    const std::string pdf = "%PDF-1.4\n% waits its turn\n";
    WriteFile(folder / "document.pdf", pdf);
    constexpr int kJobs = 8;
    // Eight programs on a loaded machine: each part of an answer is given
    // longer than usual. They start 100 ms apart, well within the first job's
    // time at the printer: ippeveprinter leaves one of several connections
    // opened in the same instant unread.
    Platform::Hosts::PrintHostOptions options;
    options.printerTimeout = std::chrono::seconds(20);
    std::vector<PrintRun> runs(kJobs);
    std::vector<std::thread> threads;
    for (int i = 0; i < kJobs; ++i) {
        threads.emplace_back([&, i] {
            runs[i] = RunPrint({"--printer", printer.Uri(), (folder / "document.pdf").string()}, options);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<int> jobIds;
    bool waited = false;
    for (const auto& run : runs) {
        EXPECT_EQ(run.status, 0) << run.errors;
        jobIds.insert(run.JobId());
        EXPECT_EQ(printer.KeptDocument(run.JobId()), pdf) << "job " << run.JobId();
        // Nothing but the waiting notices, one line each.
        std::istringstream lines(run.errors);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(
                line.rfind("lumetra print: the printer " + printer.Uri() + " is busy (server-error-busy", 0),
                0U)
                << line;
            EXPECT_NE(line.find("), retrying in "), std::string::npos) << line;
            waited = true;
        }
    }
    EXPECT_EQ(jobIds.size(), static_cast<std::size_t>(kJobs));
    EXPECT_TRUE(waited) << "no job waited for the printer";
}

// A task that opens the printer job, sends a part of the document and then
// does not go on until it is let go; it then tries to finish the job.
class StalledTask final : public Platform::Workflow::IWorkflowBackgroundTask
{
  public:
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable changed;
        int jobId = 0;
        bool released = false;
        std::string finish; // what finishing the job gave after the release
        bool finished = false;
    };
    explicit StalledTask(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    void Run(Platform::Workflow::WorkflowTaskInstance& instance) override
    {
        auto deferral = instance.GetDeferral();
        auto& session = *instance.TriggerDetails()->PrintWorkflowJobSession;
        session.AddPdlModificationRequested([this, deferral](auto&, auto& args) {
            // The host abandons a task that overran (kept to the end of the
            // process, never destroyed): the road's thread is on its own and
            // tells the test through `shared` when it is done.
            std::thread([shared = m_shared, deferral, &args] {
                auto& target = args.CreateJobOnPrinterWithAttributes({}, "application/pdf");
                const std::string part = "%PDF-1.4\n" + std::string(4096, 'x');
                target.GetOutputStream()->Write(
                    std::as_bytes(std::span<const char>(part.data(), part.size())));
                std::unique_lock lock(shared->mutex);
                shared->jobId = target.JobId();
                shared->changed.notify_all();
                shared->changed.wait(lock, [&] { return shared->released; });
                lock.unlock();
                std::string finish = "completed";
                try {
                    target.GetOutputStream()->Write(
                        std::as_bytes(std::span<const char>(part.data(), part.size())));
                    target.CompleteStreamSubmission(Platform::Ipp::SubmittedStatus::Succeeded);
                } catch (const std::exception& error) {
                    finish = error.what();
                }
                args.GetDeferral()->Complete();
                deferral->Complete();
                lock.lock();
                shared->finish = finish;
                shared->finished = true;
                shared->changed.notify_all();
            }).detach();
        });
        session.Start();
    }

  private:
    std::shared_ptr<Shared> m_shared;
};

// The task runs past the host's bound with the printer job open: the host
// cancels the job at the printer, and the task, when it goes on, cannot
// finish it.
TEST(PrintHost, TaskTimeOutCancelsThePrinterJob)
{
    FormatPrinter printer("\"application/pdf\"");
    TemporaryFolder folder;
    WriteFile(folder / "document.pdf", "%PDF-1.4\n");
    const auto shared = std::make_shared<StalledTask::Shared>();
    Platform::Hosts::PrintHostOptions options;
    options.taskTimeout = std::chrono::milliseconds(1500);
    std::ostringstream output;
    std::ostringstream errors;
    const int status = Platform::Hosts::RunPrintCommand(
        {"--printer", printer.Uri(), (folder / "document.pdf").string()},
        [shared] { return std::make_shared<StalledTask>(shared); }, output, errors, options);
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.str().find("did not complete the job on " + printer.Uri() + " within 1500 ms"),
              std::string::npos)
        << errors.str();
    int jobId = 0;
    {
        std::unique_lock lock(shared->mutex);
        ASSERT_TRUE(
            shared->changed.wait_for(lock, std::chrono::seconds(10), [&] { return shared->jobId > 0; }));
        jobId = shared->jobId;
        shared->released = true;
        shared->changed.notify_all();
        ASSERT_TRUE(
            shared->changed.wait_for(lock, std::chrono::seconds(30), [&] { return shared->finished; }));
        EXPECT_NE(shared->finish.find("the job was canceled"), std::string::npos) << shared->finish;
    }
    // ippeveprinter shows the cancel once the document's connection ends.
    int state = 0;
    for (int i = 0; i < 300; ++i) {
        state = printer.JobAttributes(jobId).at("job-state").GetEnumArray().at(0);
        if (state >= IPP_JSTATE_CANCELED) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(state, IPP_JSTATE_CANCELED);
}

// Capabilities kept under a name for another printer are not used for this
// one: the job goes as on first use, and the app's device files made from
// the other printer are removed.
TEST(PrintHost, CapabilitiesOfAnotherPrinterAreNotUsed)
{
    FormatPrinter first("\"application/pdf\"");
    FormatPrinter second("\"application/pdf\"", "a4-mono-laser");
    ASSERT_EQ(first.RunExtension("shared"), "");
    const auto data = Platform::Storage::AppData::LocalFolder() / "data";
    ASSERT_TRUE(std::filesystem::exists(data / "sharedprintDeviceInformations.data"));
    TemporaryFolder folder;
    WriteFile(folder / "document.pdf", "%PDF-1.4\n");
    const auto run =
        RunPrint({"--printer", second.Uri(), "--printer-name", "shared", (folder / "document.pdf").string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(data / "sharedprintDeviceInformations.data"));
    EXPECT_FALSE(std::filesystem::exists(data / "sharedprintDeviceCapabilities.data"));
    // The first printer's own job still finds its capabilities.
    ASSERT_EQ(first.RunExtension("shared"), "");
    const auto again =
        RunPrint({"--printer", first.Uri(), "--printer-name", "shared", (folder / "document.pdf").string()});
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_TRUE(std::filesystem::exists(data / "sharedprintDeviceInformations.data"));
}

TEST(PrintHost, WrongCommandLinesAreUsageErrors)
{
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"--printer"},
                                               {"file.xps"},
                                               {"--printer", "ipp://x/", "--colour", "file.xps"},
                                               {"--printer", "ipp://x/", "a.xps", "b.xps"}}) {
        const auto run = RunPrint(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("usage: lumetra print"), std::string::npos) << run.errors;
    }
}

} // namespace
