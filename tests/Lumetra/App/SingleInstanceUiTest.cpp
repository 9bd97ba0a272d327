/*
 * Runs the real executable as child processes on Qt's offscreen platform and checks how several
 * launches share one running instance. The fixture switches logging on and removes old logs, Start
 * launches a process and keeps it until TearDown, and WaitForLog polls the log the processes
 * write. What happens inside a process is visible here only through that log, its exit code and
 * its state. Matches are counted over the whole log, so the log folder has to be removed before
 * the same phrase can be awaited afresh.
 */
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "Lumetra/App/Shell/AppInstance.h"
#include "Lumetra/Support/UiTestSupport.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Storage/AppData.h"
#include "Platform/Xml/XmlDocument.h"
#include "common/TestEnvironment.h"

namespace Lumetra::App {
namespace {

namespace fs = std::filesystem;

class SingleInstanceUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path local = Platform::Storage::AppData::LocalFolder();
        fs::create_directories(local);
        Lumetra::Testing::WriteFile(local / "LogSetting.txt", "UserInterface=1\n");
        // WaitForLog searches the whole file, so a line left by an earlier test would end a wait
        // too soon.
        fs::remove_all(local / "Logs");
    }
    // Runs after a failed ASSERT too, so a first instance that is still up does not live on into
    // the next test.
    void TearDown() override
    {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
    }

    // The vector holds pointers, so the returned reference stays valid when later calls make it
    // grow. A started process need not have a window yet; callers wait for a log line for that.
    QProcess& Start(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);
        // The child's output goes straight to the test's own output and cannot be read back
        // through QProcess. The usage test needs that text and therefore starts a process of its
        // own.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(LUMETRA_EXECUTABLE, arguments);
        // An ASSERT would not compile here, since it returns without a value and this method
        // returns a reference.
        EXPECT_TRUE(process->waitForStarted(kProcessBound));
        processes.push_back(std::move(process));
        return *processes.back();
    }

    static std::string Log()
    {
        return Lumetra::Testing::ReadFile(Platform::Storage::AppData::LocalFolder() / "Logs" / "UILog.txt");
    }

    // The bound of a wait for a process, far above what a loaded machine takes.
    static constexpr int kProcessBound = 30000;

    // Rereads the log at each poll and counts matches that do not overlap. With times = 2, a
    // phrase the first process has already logged once must appear once more.
    static bool WaitForLog(const std::string& text, int times = 1)
    {
        return Lumetra::Testing::WaitFor(
            [&] {
                const std::string log = Log();
                int found = 0;
                for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
                    ++found;
                }
                return found >= times;
            },
            kProcessBound);
    }

    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(SingleInstanceUiTest, ASecondLaunchHandsItsActivationToTheFirstAndEnds)
{
    QProcess& first = Start({"launch", "Q"});
    // The first launch must be up before the second starts, or it would be open which of them
    // becomes the instance.
    ASSERT_TRUE(WaitForLog("ShellHost.FirstFrame")) << Log();

    // The socket is the user's alone.
    struct stat info{};
    ASSERT_EQ(::stat(AppInstance::SocketPath("OpenPrinterApp").c_str(), &info), 0);
    // The mask keeps the permission bits of group and others: mode 0600 gives 0, while 0660 would
    // leave 0060 and fail.
    EXPECT_EQ(info.st_mode & 0077, 0u);

    QProcess& second = Start({"launch", "Q2"});
    ASSERT_TRUE(second.waitForFinished(kProcessBound));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitForLog("App.RedirectedActivation, log Reason = kind:0 arguments:Q2")) << Log();

    QProcess& third = Start({"info", "X"});
    ASSERT_TRUE(third.waitForFinished(kProcessBound));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_TRUE(WaitForLog("kind:-1 arguments:X")) << Log();
    EXPECT_EQ(first.state(), QProcess::Running);

    // A settings window never joins the instance: it runs in a process of its own,
    // here over the capabilities stored for a printer that is switched off.
    const std::string office = "ipp://127.0.0.1:9/ipp/print/Office";
    const auto tickets = Lumetra::Testing::FixturesDir() / "tickets";
    Platform::Printing::CapabilitiesStore::Save(Platform::Ipp::IppPrintDevice::AddressName(office),
                                                Platform::Xml::XmlDocument::FromFile(tickets / "final-pdc.xml"),
                                                Platform::Xml::XmlDocument::FromFile(tickets / "final-pdr.xml"),
                                                office);
    QProcess& settings = Start({"settings", "--printer", QString::fromStdString(office)});
    // Its own activation, not one handed to the first, and its own window's
    // first frame; and it is still there.
    EXPECT_TRUE(WaitForLog("App.Activation, log Reason = kind:1024")) << Log();
    EXPECT_TRUE(WaitForLog("ShellHost.FirstFrame", 2)) << Log();
    // Looked for only after the second first frame is logged; an earlier look could miss a line
    // not yet written.
    EXPECT_EQ(Log().find("App.RedirectedActivation, log Reason = kind:1024"), std::string::npos) << Log();
    EXPECT_EQ(settings.state(), QProcess::Running);
}

TEST_F(SingleInstanceUiTest, AnInstanceThatDiedLeavesNoObstacle)
{
    QProcess& first = Start({"launch"});
    ASSERT_TRUE(WaitForLog("ShellHost.FirstFrame"));
    // A killed process gets no chance to clean up, which is how the socket file is left behind.
    first.kill();
    first.waitForFinished(kProcessBound);
    // The dead process logged a first frame as well; without this the wait below could succeed on
    // its line.
    fs::remove_all(Platform::Storage::AppData::LocalFolder() / "Logs");

    // The stale socket is replaced: the next launch becomes the instance and stays.
    QProcess& next = Start({"launch", "again"});
    ASSERT_TRUE(WaitForLog("ShellHost.FirstFrame")) << Log();
    EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(SingleInstanceUiTest, AMalformedCommandLineEndsWithTheUsage)
{
    QProcess process;
    process.start(LUMETRA_EXECUTABLE, {"settings"});
    ASSERT_TRUE(process.waitForFinished(kProcessBound));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_NE(process.readAllStandardError().toStdString().find("usage: lumetra"), std::string::npos);
}

}  // namespace
}  // namespace Lumetra::App
