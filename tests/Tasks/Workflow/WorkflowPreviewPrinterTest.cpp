// The preview hand-over of a job against a real printer: the job UI (a
// stand-in that answers as the job UI's side of the protocol does) is started
// with the preview file and the hand-over keys; printing with skipped pages
// sends only the kept pages, cancelling or a failed job UI sends nothing, and
// every way ends the command once, without a hang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/LocalSettingsAccess.h"
#include "Tasks/Workflow/JobPreview.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LocalSettingsAccess;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

constexpr const char* kAnswerVariable = "LUMETRA_TEST_JOB_UI_ANSWER";
constexpr const char* kRecordVariable = "LUMETRA_TEST_JOB_UI_RECORD";

// When this program is started as the job UI (the test names it as the job
// UI command and says how to answer), it records what the hand-over gave it,
// answers and ends before any test runs. The answer is "Print:<skipped
// pages>", "Close" (the window closed without printing) or "Crash".
const bool kJobUiStandIn = [] {
    const char* answer = std::getenv(kAnswerVariable);
    if (answer == nullptr) {
        return false;
    }
    const std::string record =
        "PreviewFile=" +
        LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewFileSection).value_or("") +
        " FixDuplex=" +
        std::to_string(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::FixDuplexSelection)) +
        " RotateBack=" +
        std::to_string(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::RotateBack));
    WriteFile(std::getenv(kRecordVariable), record);
    const std::string text = answer;
    if (text == "Crash") {
        _exit(3);
    }
    if (text.rfind("Print:", 0) == 0) {
        LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::SkipPagesSection, text.substr(6));
        LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewCommandSection,
                                             std::string("Print"));
    } else {
        LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewCommandSection, std::string());
    }
    _exit(0);
}();

class WorkflowPreviewTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The printer's capabilities as the extension makes them: with the
        // maker's preview feature.
        ASSERT_EQ(m_printer.RunExtension(kPrinterName), "");
        const std::string preview =
            "<psf:Feature name=\"qvpsk:JobPrintPreview\"><psf:Option name=\"qvpsk:On\"/></psf:Feature>";
        WriteFile(m_folder / "ticket.xml", BorderlessTicket(preview));
        ::setenv(kRecordVariable, (m_folder / "job-ui.txt").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv(kAnswerVariable);
        ::unsetenv(kRecordVariable);
    }

    PrintRun Print(const std::string& answer)
    {
        ::setenv(kAnswerVariable, answer.c_str(), 1);
        Platform::Hosts::PrintHostOptions options;
        options.jobUiCommand = {std::filesystem::read_symlink("/proc/self/exe").string()};
        auto run = RunPrint({"--printer", m_printer.Uri(), "--printer-name", kPrinterName, "--ticket",
                             (m_folder / "ticket.xml").string(),
                             (RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps").string()},
                            options);
        ::unsetenv(kAnswerVariable);
        return run;
    }

    // The hand-over after the job: nothing waiting, no preview file left.
    void ExpectHandOverCleared()
    {
        EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewFileSection).value_or(""),
                  "");
        EXPECT_EQ(LocalSettingsAccess::GetSectionValueInt(LocalSettingsAccess::FixDuplexSelection), 0);
        EXPECT_EQ(
            LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewCommandSection).value_or(""),
            "");
        EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::SkipPagesSection).value_or(""),
                  "");
        std::error_code error;
        EXPECT_TRUE(std::filesystem::is_empty(Tasks::JobPreview::PreviewFolder(), error));
    }

    static constexpr const char* kPrinterName = "preview-printer";
    TemporaryFolder m_folder;
    FormatPrinter m_printer{"\"application/pdf\""};
};

TEST_F(WorkflowPreviewTest, PrintingWithSkippedPagesSendsOnlyTheKeptPages)
{
    const auto run = Print("Print:2,3");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string record = ReadFile(m_folder / "job-ui.txt");
    EXPECT_NE(record.find(".xps FixDuplex=0 RotateBack=0"), std::string::npos) << record;
    EXPECT_EQ(record.find("PreviewFile= "), std::string::npos) << record;
    const auto info = Pdl::RunCommand("pdfinfo '" + m_printer.KeptDocumentPath(run.JobId()).string() + "'");
    EXPECT_NE(info.output.find("Pages:           2"), std::string::npos) << info.output;
    ExpectHandOverCleared();
}

TEST_F(WorkflowPreviewTest, PrintingAllPagesSendsTheStoredFile)
{
    const auto run = Print("Print:");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto info = Pdl::RunCommand("pdfinfo '" + m_printer.KeptDocumentPath(run.JobId()).string() + "'");
    EXPECT_NE(info.output.find("Pages:           4"), std::string::npos) << info.output;
    ExpectHandOverCleared();
}

// Closing the preview cancels the job; a job UI that dies fails it. Neither
// sends anything, both end the command once, and the road's last record is
// "Preview end" (no "end" follows it).
TEST_F(WorkflowPreviewTest, ClosedOrFailedPreviewSendsNothing)
{
    auto& logger = DebugUtil::GetInstance();
    const auto saved = logger.LogLevelList();
    logger.LogLevelList()[LogName::PRINTING] = LogLevel::EXPORT_LOGFILE;
    std::filesystem::create_directories(DebugUtil::LogFolder());
    const std::string logPath = logger.GetLogFilePath(LogName::PRINTING);
    for (const auto& [answer, message] :
         {std::pair{"Close", "cancelled by the user"}, std::pair{"Crash", "given up"}}) {
        SCOPED_TRACE(answer);
        const std::size_t logged = std::filesystem::exists(logPath) ? ReadFile(logPath).size() : 0;
        const auto run = Print(answer);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("more than once"), std::string::npos) << run.errors;
        ExpectHandOverCleared();
        const std::string log = ReadFile(logPath).substr(logged);
        const std::string road = "PrintSupportWorkflowBackgroundTask.PrintStart, log Reason = ";
        const auto previewEnd = log.find(road + "Preview end");
        ASSERT_NE(previewEnd, std::string::npos) << log;
        EXPECT_EQ(log.find(road + "end", previewEnd), std::string::npos) << log.substr(previewEnd);
    }
    logger.SetLogLevelList(saved);
    EXPECT_TRUE(m_printer.JobIds().empty());
}

} // namespace
