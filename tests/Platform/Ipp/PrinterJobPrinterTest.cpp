// The printer job against a real printer (ippeveprinter keeping its
// documents): Create-Job with a chunked Send-Document, Print-Job for a printer
// without Create-Job, Cancel-Job when the flow is given up, copies not made
// twice, and clear errors for printers that cannot be reached or drop the
// document.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Ipp/IppConversion.h"
#include "Platform/Ipp/PrinterJob.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "common/LoopbackServer.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

namespace {

using namespace Platform::Ipp;
using Lumetra::Testing::TemporaryFolder;
using Lumetra::Testing::TestPrinter;

struct IppDelete
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};

// Log records of the platform layer while the object lives.
class LogCapture
{
public:
    LogCapture()
    {
        Platform::SetPlatformLogSink([this](std::string_view function, std::string_view reason) {
            std::lock_guard lock(m_mutex);
            m_text += std::string(function) + ": " + std::string(reason) + "\n";
        });
    }
    ~LogCapture() { Platform::SetPlatformLogSink(nullptr); }
    std::string Text()
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

void Write(Platform::Xps::SequentialSink& sink, const std::string& bytes)
{
    sink.Write(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
}

class PrinterJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        try {
            m_printer = std::make_unique<TestPrinter>(TestPrinter::OwnProfile("a4-mono-laser"), m_spool.Path());
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
    }

    // A job request of this test to the printer, answered.
    std::unique_ptr<ipp_t, IppDelete> Ask(ipp_op_t operation, int jobId, const char* which = nullptr)
    {
        ipp_t* request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, m_printer->Uri().c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "tester");
        if (jobId > 0) {
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        }
        if (which != nullptr) {
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, which);
        }
        char scheme[32];
        char userpass[64];
        char host[256];
        char resource[256];
        int port = 0;
        httpSeparateURI(HTTP_URI_CODING_ALL, m_printer->Uri().c_str(), scheme, sizeof(scheme), userpass, sizeof(userpass),
                        host, sizeof(host), &port, resource, sizeof(resource));
        http_t* http = httpConnect2(host, port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http, request, resource));
        httpClose(http);
        return response;
    }

    IppAttributeMap JobAttributes(int jobId)
    {
        return FromIppMessage(Ask(IPP_OP_GET_JOB_ATTRIBUTES, jobId).get(), IPP_TAG_JOB);
    }

    int JobCount()
    {
        const auto response = Ask(IPP_OP_GET_JOBS, 0, "all");
        int count = 0;
        for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr; a = ippNextAttribute(response.get())) {
            count += ippGetName(a) != nullptr && std::string(ippGetName(a)) == "job-id" ? 1 : 0;
        }
        return count;
    }

    // The document the printer kept for the job.
    std::string KeptDocument(int jobId)
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_spool.Path())) {
            if (entry.is_regular_file() && entry.path().filename().string().rfind(std::to_string(jobId) + "-", 0) == 0) {
                std::ifstream in(entry.path(), std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return "<no document for job " + std::to_string(jobId) + ">";
    }

    TemporaryFolder m_spool;
    std::unique_ptr<TestPrinter> m_printer;
};

IppAttributeMap JobAttributesToSend()
{
    return IppAttributeMap{
        {"copies", IppAttributeValue::CreateInteger(3)},
        {"sides", IppAttributeValue::CreateKeyword("two-sided-long-edge")},
        {"job-password", IppAttributeValue::CreateOctetString({'4', '7', '1', '1'})},
        {"job-password-encryption", IppAttributeValue::CreateKeyword("none")},
        {"print-color-mode", IppAttributeValue::CreateKeyword("monochrome")},
    };
}

// A PWG raster job converted straight into the printer job: the printer keeps
// exactly the converted bytes, with the job's attributes; the password never
// shows in the log; the converter's copies make the job's "copies" 1.
TEST_F(PrinterJobTest, ConvertedDocumentReachesThePrinter)
{
    LogCapture log;
    PrinterJob job(m_printer->Uri(), "converted job", "tester");
    auto target = job.CreateJobOnPrinterWithAttributes(JobAttributesToSend(), "image/pwg-raster");

    // The same conversion once into memory, for the comparison.
    Platform::Pdl::PrinterOutputCaps caps;
    caps.pwgResolutions = {{150, 150}};
    caps.pwgTypes = {"sgray_8"};
    Platform::Pdl::JobSettings settings;
    settings.mediaWidthUm = 210000;
    settings.mediaHeightUm = 297000;
    const std::string package = Lumetra::Testing::Pdl::ColouredPages({{794, 1123}, {794, 1123}});
    const std::string expected =
        Lumetra::Testing::Pdl::Convert(Platform::Pdl::ConversionType::XpsToPwgr, caps, settings, package, 14);

    Platform::Pdl::Converter converter(Platform::Pdl::ConversionType::XpsToPwgr,
                                       std::make_shared<Platform::Pdl::PrinterOutputCaps>(caps));
    Lumetra::Testing::Pdl::StringInput input(package);
    converter.ConvertPdl(settings, input, *target->GetOutputStream(), 14);
    target->CompleteStreamSubmission(SubmittedStatus::Succeeded);

    ASSERT_GT(target->JobId(), 0);
    const std::string kept = KeptDocument(target->JobId());
    EXPECT_TRUE(kept == expected) << "the kept document differs: " << kept.size() << " bytes kept, " << expected.size()
                                  << " converted";
    const auto attributes = JobAttributes(target->JobId());
    ASSERT_TRUE(attributes.contains("copies"));
    EXPECT_EQ(attributes.at("copies").GetIntegerArray().front(), 1);
    ASSERT_TRUE(attributes.contains("sides"));
    EXPECT_EQ(attributes.at("sides").GetKeywordArray().front(), "two-sided-long-edge");
    EXPECT_EQ(attributes.at("job-name").GetNameWithoutLanguageArray().front(), "converted job");
    EXPECT_FALSE(attributes.contains("job-password"));

    const std::string text = log.Text();
    EXPECT_EQ(text.find("4711"), std::string::npos) << text;
    EXPECT_NE(text.find("job-password"), std::string::npos) << text;
    EXPECT_NE(text.find("copies 3 sent as 1"), std::string::npos) << text;
}

TEST_F(PrinterJobTest, PassThroughKeepsTheBytes)
{
    std::string pdf = "%PDF-1.4\n% not converted\n";
    pdf += std::string(300000, 'x');
    PrinterJob job(m_printer->Uri(), "pass-through", "tester");
    auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
    auto stream = target->GetOutputStream();
    for (std::size_t at = 0; at < pdf.size(); at += 70000) {
        Write(*stream, pdf.substr(at, 70000));
    }
    target->CompleteStreamSubmission(SubmittedStatus::Succeeded);
    ASSERT_GT(target->JobId(), 0);
    EXPECT_TRUE(KeptDocument(target->JobId()) == pdf);
    // Copies the printer makes itself stay as asked.
    EXPECT_FALSE(JobAttributes(target->JobId()).contains("copies"));
}

TEST_F(PrinterJobTest, PrinterWithoutCreateJobGetsOnePrintJob)
{
    const auto printer = std::make_shared<IppAttributeMap>(IppAttributeMap{
        {"operations-supported", IppAttributeValue::CreateEnumArray({IPP_OP_PRINT_JOB, IPP_OP_CANCEL_JOB,
                                                                      IPP_OP_GET_PRINTER_ATTRIBUTES})}});
    LogCapture log;
    PrinterJob job(m_printer->Uri(), "print job", "tester", printer);
    auto target = job.CreateJobOnPrinterWithAttributes({{"copies", IppAttributeValue::CreateInteger(2)}},
                                                       "image/pwg-raster");
    Write(*target->GetOutputStream(), "one document");
    target->CompleteStreamSubmission(SubmittedStatus::Succeeded);
    ASSERT_GT(target->JobId(), 0);
    EXPECT_EQ(KeptDocument(target->JobId()), "one document");
    EXPECT_EQ(JobAttributes(target->JobId()).at("copies").GetIntegerArray().front(), 2);
    EXPECT_NE(log.Text().find("Print-Job on"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("Create-Job"), std::string::npos) << log.Text();
}

TEST_F(PrinterJobTest, FlowGivenUpBeforeWritingLeavesNoJob)
{
    const int before = JobCount();
    {
        PrinterJob job(m_printer->Uri(), "never written", "tester");
        auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
        target->CompleteStreamSubmission(SubmittedStatus::Failed);
    }
    {
        PrinterJob job(m_printer->Uri(), "dropped unwritten", "tester");
        auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
        target->GetOutputStream();
    }
    EXPECT_EQ(JobCount(), before);
}

// Completed as canceled or failed, or dropped uncompleted, after the first
// write: the printer accepts a Cancel-Job for the job, which never completes.
// (ippeveprinter itself shows the cancel late or not at all when the document
// breaks off while it still reads it, so its job state is not asserted
// beyond that.)
TEST_F(PrinterJobTest, FlowGivenUpAfterWritingCancelsTheJob)
{
    for (const std::string how : {"canceled", "failed", "dropped"}) {
        SCOPED_TRACE(how);
        if (how != "canceled") {
            m_printer.reset();  // the printer takes one job at a time: a new one per case
            m_printer = std::make_unique<TestPrinter>(TestPrinter::OwnProfile("a4-mono-laser"), m_spool.Path());
        }
        int jobId = 0;
        LogCapture log;
        {
            PrinterJob job(m_printer->Uri(), "given up", "tester");
            auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
            Write(*target->GetOutputStream(), std::string(10000, 'a'));
            jobId = target->JobId();
            ASSERT_GT(jobId, 0);
            if (how != "dropped") {
                target->CompleteStreamSubmission(how == "canceled" ? SubmittedStatus::Canceled : SubmittedStatus::Failed);
                // Nothing more happens after that.
                EXPECT_NO_THROW(target->CompleteStreamSubmission(SubmittedStatus::Succeeded));
            }
        }
        const auto attributes = JobAttributes(jobId);
        EXPECT_NE(attributes.at("job-state").GetEnumArray().front(), IPP_JSTATE_COMPLETED);
        EXPECT_NE(log.Text().find("job " + std::to_string(jobId) + " on " + m_printer->Uri() + " canceled"), std::string::npos)
            << log.Text();
    }
}

// The printer goes away in the middle of the document: the next writes fail
// with a clear error naming the printer, and so does completing.
TEST_F(PrinterJobTest, PrinterGoneMidDocumentGivesAClearError)
{
    PrinterJob job(m_printer->Uri(), "interrupted", "tester");
    auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
    auto stream = target->GetOutputStream();
    const std::string block(1 << 20, 'z');
    Write(*stream, block);
    const std::string uri = m_printer->Uri();
    m_printer->Stop();
    const auto start = std::chrono::steady_clock::now();
    std::string failure;
    try {
        for (int i = 0; i < 64; ++i) {
            Write(*stream, block);
        }
        target->CompleteStreamSubmission(SubmittedStatus::Succeeded);
    } catch (const IppRequestError& error) {
        failure = error.what();
    }
    EXPECT_NE(failure.find(uri), std::string::npos) << failure;
    EXPECT_TRUE(failure.find("stopped taking the document") != std::string::npos ||
                failure.find("no HTTP answer") != std::string::npos)
        << failure;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_THROW(target->CompleteStreamSubmission(SubmittedStatus::Succeeded), IppRequestError);
}

// A URI with a user name and password reaches the printer as any other, and
// the password shows in none of the job's log records or errors: a job that
// completes, one canceled while it runs, one on a printer gone mid-document.
TEST_F(PrinterJobTest, PasswordOfThePrinterUriNeverShows)
{
    // The printer takes one job at a time: a new one for each job after the first.
    const auto uri = [this] {
        const std::string plain = m_printer->Uri();
        return "ipp://user:secret@" + plain.substr(plain.find("://") + 3);
    };
    const auto restart = [this] {
        m_printer.reset();
        m_printer = std::make_unique<TestPrinter>(TestPrinter::OwnProfile("a4-mono-laser"), m_spool.Path());
    };
    LogCapture log;
    std::string errors;
    {
        PrinterJob job(uri(), "completed", "tester");
        auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
        Write(*target->GetOutputStream(), "one document");
        target->CompleteStreamSubmission(SubmittedStatus::Succeeded);
        ASSERT_GT(target->JobId(), 0);
        EXPECT_EQ(KeptDocument(target->JobId()), "one document");
    }
    restart();
    {
        PrinterJob job(uri(), "canceled", "tester");
        auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
        Write(*target->GetOutputStream(), std::string(10000, 'a'));
        target->Cancel();
        try {
            Write(*target->GetOutputStream(), "more");
        } catch (const IppRequestError& error) {
            errors += std::string(error.what()) + "\n" + error.PrinterUri() + "\n";
        }
    }
    restart();
    {
        PrinterJob job(uri(), "interrupted", "tester");
        auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
        Write(*target->GetOutputStream(), std::string(1 << 20, 'z'));
        m_printer->Stop();
        try {
            for (int i = 0; i < 64; ++i) {
                Write(*target->GetOutputStream(), std::string(1 << 20, 'z'));
            }
            target->CompleteStreamSubmission(SubmittedStatus::Succeeded);
        } catch (const IppRequestError& error) {
            errors += std::string(error.what()) + "\n" + error.PrinterUri() + "\n";
        }
    }
    const std::string text = log.Text();
    EXPECT_NE(text.find("Create-Job on ipp://user:********@"), std::string::npos) << text;
    EXPECT_NE(text.find("canceled while it runs"), std::string::npos) << text;
    EXPECT_NE(errors.find("IPP request to ipp://user:********@"), std::string::npos) << errors;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_EQ(errors.find("secret"), std::string::npos) << errors;
}

TEST(PrinterJob, UnreachablePrinterFailsNamingItsUri)
{
    // A loopback port nobody listens on.
    const std::string uri = "ipp://127.0.0.1:9/ipp/print";
    PrinterJob job(uri, "nowhere", "tester");
    auto target = job.CreateJobOnPrinterWithAttributes({}, "image/pwg-raster");
    auto stream = target->GetOutputStream();
    const auto start = std::chrono::steady_clock::now();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            stream->Write(std::as_bytes(std::span<const char>("x", 1)));
            ADD_FAILURE() << "no error";
        } catch (const IppRequestError& error) {
            EXPECT_NE(std::string(error.what()).find(uri), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("cannot connect"), std::string::npos) << error.what();
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, IppPrintDevice::DefaultTimeout);
}

// The request on the wire: the passwords in the operation group, every other
// attribute of the job in the job group, in the map's order. This server
// answers and closes the connection before it takes any document: the job
// fails at once with an error naming the printer.
TEST(PrinterJob, PasswordsGoInTheOperationGroup)
{
    using Lumetra::Testing::LoopbackServer;
    LoopbackServer server(LoopbackServer::HttpIppAnswer(Lumetra::Testing::IppResponseBytes(0)));
    const auto printer = std::make_shared<IppAttributeMap>(
        IppAttributeMap{{"operations-supported", IppAttributeValue::CreateEnumArray({IPP_OP_PRINT_JOB})}});
    PrinterJob job(server.Uri(), "grouped", "tester", printer);
    auto target = job.CreateJobOnPrinterWithAttributes(JobAttributesToSend(), "image/pwg-raster");
    try {
        Write(*target->GetOutputStream(), "DOCUMENT");
        ADD_FAILURE() << "the server took a document";
    } catch (const IppRequestError& error) {
        EXPECT_NE(std::string(error.what()).find("Print-Job could not be started (HTTP 200 OK)"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(server.Uri()), std::string::npos) << error.what();
    }

    // The chunked body of the request, joined.
    const std::string request = server.LastRequest();
    const auto headersEnd = request.find("\r\n\r\n");
    ASSERT_NE(headersEnd, std::string::npos);
    std::string body;
    for (std::size_t at = headersEnd + 4; at < request.size();) {
        const auto lineEnd = request.find("\r\n", at);
        ASSERT_NE(lineEnd, std::string::npos);
        const std::size_t size = std::stoul(request.substr(at, lineEnd - at), nullptr, 16);
        if (size == 0) {
            break;
        }
        body += request.substr(lineEnd + 2, size);
        at = lineEnd + 2 + size + 2;
    }
    struct Reader
    {
        const std::string& bytes;
        std::size_t position = 0;
    } reader{body};
    std::unique_ptr<ipp_t, IppDelete> message(ippNew());
    ASSERT_EQ(ippReadIO(&reader,
                        [](void* context, ipp_uchar_t* buffer, size_t length) -> ssize_t {
                            auto* r = static_cast<Reader*>(context);
                            const std::size_t n = std::min(length, r->bytes.size() - r->position);
                            std::memcpy(buffer, r->bytes.data() + r->position, n);
                            r->position += n;
                            return static_cast<ssize_t>(n);
                        },
                        1, nullptr, message.get()),
              IPP_STATE_DATA);
    EXPECT_EQ(ippGetOperation(message.get()), IPP_OP_PRINT_JOB);
    std::vector<std::string> operation;
    std::vector<std::string> jobGroup;
    for (ipp_attribute_t* a = ippFirstAttribute(message.get()); a != nullptr; a = ippNextAttribute(message.get())) {
        (ippGetGroupTag(a) == IPP_TAG_OPERATION ? operation : jobGroup).push_back(ippGetName(a));
    }
    EXPECT_EQ(operation, (std::vector<std::string>{"attributes-charset", "attributes-natural-language", "printer-uri",
                                                   "requesting-user-name", "job-name", "job-password",
                                                   "job-password-encryption", "document-format"}));
    EXPECT_EQ(jobGroup, (std::vector<std::string>{"copies", "sides", "print-color-mode"}));
}

}  // namespace
