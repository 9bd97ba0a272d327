// The job preview on the road of a real job: `lumetra print` with a ticket
// that asks for the preview starts the real job UI (this program, which runs
// the app's job UI entry point and plays the user); its answer decides what
// reaches the test printer.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "Lumetra/App/Shell/UiProgram.h"
#include "Lumetra/Views/Preview/PreviewFixtures.h"
#include "Platform/Hosts/PrintJobTestSupport.h"
#include "Platform/Pdl/PdlTestSupport.h"
#include "Tasks/Shared/LocalSettingsAccess.h"

namespace {

using namespace Lumetra::Testing;
using namespace Lumetra::Testing::PrintJob;
using Tasks::Shared::LocalSettingsAccess;

// How the job UI started by the test answers: "Print:<rows to untick>" or
// "Kill" (the job UI dies once its first page is shown).
constexpr const char* kAnswerVariable = "LUMETRA_TEST_PREVIEW_ANSWER";
constexpr int kJobUiTimeoutMs = 60000;
constexpr const char* kDataHomeVariable = "LUMETRA_TEST_PREVIEW_DATA_HOME";

QQuickItem* Find(QQuickItem* item, const QString& name)
{
    if (item == nullptr || item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = Find(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Plays the user once the preview shows its first page with all rows.
void PlayTheUser()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited] {
        if ((*waited += 50) > kJobUiTimeoutMs) {
            _exit(4);
        }
        for (QWindow* top : QGuiApplication::topLevelWindows()) {
            auto* window = qobject_cast<QQuickWindow*>(top);
            QQuickItem* page = window ? Find(window->contentItem(), "PrintPreviewPage") : nullptr;
            if (page == nullptr || !page->property("previewShown").toBool() ||
                !window->isExposed()) {
                continue;
            }
            const std::string answer = std::getenv(kAnswerVariable);
            if (answer == "Kill") {
                // Proof for the test that the preview was on screen when the UI died.
                WriteFile(std::string(std::getenv(kDataHomeVariable)) + "/job-ui-shown.txt", "shown");
                std::raise(SIGKILL);
            }
            std::istringstream rows(answer.substr(answer.find(':') + 1));
            std::string row;
            std::vector<QQuickItem*> boxes;
            while (std::getline(rows, row, ',')) {
                boxes.push_back(Find(page, QString::fromStdString("PageCheckBox" + row)));
                if (boxes.back() == nullptr) {
                    return; // the rows are not laid out yet
                }
            }
            timer->stop();
            for (QQuickItem* box : boxes) {
                Preview::ClickItem(window, box);
            }
            Preview::ClickItem(window, Find(page, "PrintButton"));
            return;
        }
    });
    timer->start(50);
}

// This program as the job UI (the road tests start it so): the app's job UI
// entry point with the host's arguments, in the tests' data folder, with the
// user played by PlayTheUser. It ends the process with the job UI's status.
TEST(JobPreviewJobUi, DISABLED_RunsAsTheJobUiOfTheRoadTests)
{
    const char* dataHome = std::getenv(kDataHomeVariable);
    ASSERT_NE(std::getenv(kAnswerVariable), nullptr);
    ASSERT_NE(dataHome, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(std::getenv("LUMETRA_DATA_HOME"), ignored);
    ::setenv("LUMETRA_DATA_HOME", dataHome, 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments = {"lumetra", "job-ui"};
    for (std::size_t at = line.find('\0') + 1; at < line.size();) {
        const std::size_t end = line.find('\0', at);
        std::string argument = line.substr(at, end - at);
        if (!argument.starts_with("--gtest_")) {
            arguments.push_back(std::move(argument));
        }
        at = end + 1;
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    qAddPreRoutine(&PlayTheUser);
    _exit(Lumetra::App::RunUserInterface(static_cast<int>(arguments.size()), argv.data()));
}

class JobPreviewPrinterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(m_printer.RunExtension(kPrinterName), "");
        WriteFile(m_folder / "ticket.xml",
                  BorderlessTicket(
                      "<psf:Feature name=\"qvpsk:JobPrintPreview\"><psf:Option name=\"qvpsk:On\"/></psf:Feature>"));
        Preview::WriteDocument(6, m_folder / "six-pages.xps");
    }
    void TearDown() override
    {
        ::unsetenv(kAnswerVariable);
        ::unsetenv(kDataHomeVariable);
    }

    PrintRun Print(const std::string& answer)
    {
        ::setenv(kAnswerVariable, answer.c_str(), 1);
        ::setenv(kDataHomeVariable, DataHome().c_str(), 1);
        Platform::Hosts::PrintHostOptions options;
        options.jobUiCommand = {std::filesystem::read_symlink("/proc/self/exe").string(),
                                "--gtest_filter=JobPreviewJobUi.*", "--gtest_also_run_disabled_tests"};
        auto run = RunPrint({"--printer", m_printer.Uri(), "--printer-name", kPrinterName, "--ticket",
                             (m_folder / "ticket.xml").string(), (m_folder / "six-pages.xps").string()},
                            options);
        ::unsetenv(kAnswerVariable);
        return run;
    }

    static constexpr const char* kPrinterName = "preview-road-printer";
    TemporaryFolder m_folder{"lumetra-preview-road"};
    FormatPrinter m_printer{"\"application/pdf\""};
};

TEST_F(JobPreviewPrinterTest, PrintWithPagesLeftOutSendsTheOtherPages)
{
    const auto run = Print("Print:2,5");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto info = Pdl::RunCommand("pdfinfo '" + m_printer.KeptDocumentPath(run.JobId()).string() + "'");
    EXPECT_NE(info.output.find("Pages:           4"), std::string::npos) << info.output;
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::SkipPagesSection).value_or(""), "");
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewCommandSection).value_or(""), "");
}

TEST_F(JobPreviewPrinterTest, AKilledJobUiFailsTheJobAndSendsNothing)
{
    const auto run = Print("Kill");
    EXPECT_EQ(ReadFile(DataHome() / "job-ui-shown.txt"), "shown");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("JobFailed"), std::string::npos) << run.errors;
    EXPECT_TRUE(m_printer.JobIds().empty());
    EXPECT_EQ(LocalSettingsAccess::GetSectionValue(LocalSettingsAccess::PreviewFileSection).value_or(""), "");
}

} // namespace
