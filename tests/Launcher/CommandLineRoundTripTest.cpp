// The command lines the app composes for the Launcher, split as the app's
// full-trust launch splits them, reach the real Launcher as the values the
// app meant: names with blanks, quotes and backslashes stay whole and add no
// option.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/PLRInvoker.h"
#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrinterFormsStore.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Process/NamedMutex.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/TestEnvironment.h"
#include "tests/Launcher/LauncherRun.h"

namespace Lumetra::Testing {
namespace {

namespace fs = std::filesystem;
using Platform::Printing::CapabilitiesStore;
using Platform::Printing::PrinterFormsStore;
using Strings = std::vector<std::string>;

// Follows a command line all the way: the app's code composes it, SplitCommandLine cuts it into
// arguments, and RunLauncher starts the built Launcher with them. The outcome is read from outside
// that process: its exit status, its log, the forms stores and the arguments a started program
// wrote down. The fixture puts a blank, quotes and a backslash into the data root, so the log path
// is as awkward to quote as the names. LauncherLog() has to be called before the Launcher runs,
// because it makes the folder the log is written to.
class CommandLineRoundTripTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A data root, and so a log path, with a blank, quotes and a backslash.
        m_previousHome = std::getenv("LUMETRA_DATA_HOME");
        ::setenv("LUMETRA_DATA_HOME", (folder / "data \"home\" \\x").c_str(), 1);
        // The reset comes before the new configuration, so that services built under an earlier
        // one are not carried into this test.
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices([](Models::ServiceCollection& services) {
            services.AddSingleton<Models::UserDefinedSizeState>();
        });
    }
    void TearDown() override
    {
        // The log levels, the current printer, the services and the environment variable all
        // outlive the fixture, so they are put back here for the tests that follow in the same
        // process.
        Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(m_levels);
        Models::PrinterInfo::GetInstance().Reset();
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices({});
        ::setenv("LUMETRA_DATA_HOME", m_previousHome.c_str(), 1);
    }

    // ReplaceAll sets the whole list, so what the store held before does not matter; the printer's
    // folder is made first for the store to live in.
    static void Store(const std::string& printer, const Strings& forms)
    {
        fs::create_directories(CapabilitiesStore::PrinterFolder(printer));
        PrinterFormsStore::Open(printer)->ReplaceAll(forms);
    }
    static Strings Forms(const std::string& printer) { return PrinterFormsStore::Open(printer)->List(); }

    // Changes only the HELMRICK entry in a copy of the level map and hands the map back, so the
    // other logs keep their levels. The folder is made here because the Launcher makes none: a log
    // path in a missing folder leaves its run without a log.
    static std::string LauncherLog()
    {
        auto& debug = Tasks::Shared::DebugUtil::GetInstance();
        auto levels = debug.LogLevelList();
        levels[Tasks::Shared::LogName::HELMRICK] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
        debug.SetLogLevelList(levels);
        const std::string path = debug.GetLogFilePath(Tasks::Shared::LogName::HELMRICK);
        fs::create_directories(fs::path(path).parent_path());
        return path;
    }

    TemporaryFolder folder{"launcher-round-trip"};
    std::string m_previousHome;
    // Filled while the fixture is built, before LauncherLog() changes a level; TearDown() puts
    // this copy back.
    Tasks::Shared::DebugUtil::LogLevelMap m_levels = Tasks::Shared::DebugUtil::GetInstance().LogLevelList();
};

// The settings window's deletion of the forms of removed and edited sizes.
TEST_F(CommandLineRoundTripTest, TheSettingsWindowsFormsDeletion)
{
    // If the quote inside this name ended the /Forms= value early, the rest would read as a second
    // option, /PrinterName=Other. The printer "Other" gets a form "x" below, so a deletion that
    // went astray would show there.
    const std::string hostile = "x\" /PrinterName=\"Other";
    const Strings titles = {"Wide A4", "Edited \"big\" one", "Back\\slash\\", "\\\"odd\\", hostile,
                            "Kept",    "Comma, one"};
    auto& recorded = Models::SelectedUserDefinedSize::RecordUserDefinedPaper();
    auto& saved = Models::SelectedUserDefinedSize::SaveUserDefinedPaper();
    // IDs count from 1 in the order of the titles, so "Kept" gets 6 and is the one title entered
    // in both the recorded and the saved papers. The other six are recorded only, which makes
    // their forms candidates for deletion.
    int id = 1;
    for (const std::string& title : titles) {
        Tasks::Shared::LocalizedPrintTicketOption option(title, false);
        option.ID = id;
        recorded.push_back(option);
        if (title == "Kept") {
            Tasks::Shared::UserDefinedPaperYamlItem kept; // present and unchanged: its form stays
            kept.Title = title;
            saved[id] = kept;
        }
        ++id;
    }
    Models::PrinterInfo::GetInstance().SetInstance(
        std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", "Front \"desk\" 2"));
    const std::string printer = Models::PrinterInfo::GetInstance().ValidPrinterName();
    // The valid name has lost the quotes of the device name. The store is filled under the valid
    // name, since that is the one the command carries.
    ASSERT_EQ(printer, "Front desk 2");
    Store(printer, titles);
    Store("Other", {"x"});
    const std::string log = LauncherLog();

    const auto command = ViewModels::SettingActivatedMainPageViewModel::ComposeDeleteFormsCommand();
    ASSERT_TRUE(command);
    const LauncherRun run = RunLauncher(Platform::Process::SplitCommandLine(*command));
    EXPECT_EQ(run.status, 0) << *command;
    // The Launcher cuts /Forms= at each comma, so "Comma, one" would arrive as two names, "Comma"
    // and " one", and match no stored form.
    EXPECT_EQ(run.printed, "");
    // The form whose name holds a comma cannot travel in the list and stays.
    EXPECT_EQ(Forms(printer), (Strings{"Kept", "Comma, one"})) << *command;
    EXPECT_EQ(Forms("Other"), (Strings{"x"}));
    // The Forms line shows the value after splitting: the five names in the order they were
    // recorded, joined by bare commas, with every quote and backslash as in the title.
    EXPECT_EQ(
        LogMessages(log),
        (Strings{"=== Start ===", "PrinterName = Front desk 2",
                 "Forms = Wide A4,Edited \"big\" one,Back\\slash\\,\\\"odd\\," + hostile, "=== End ==="}))
        << *command;
}

// The companion app's start, its start-up watch and its installer: each line
// the app composes reaches the Launcher with the intended values, and the
// started program gets its arguments whole.
TEST_F(CommandLineRoundTripTest, TheCompanionAppsStartWatchAndInstaller)
{
    using Models::PLRInvoker;
    const std::string log = LauncherLog();
    const fs::path out = folder / "arguments.txt";
    const fs::path program = folder / "Pellora \"Tools\" \\" / "pellora app";
    // The script writes each argument it gets on a line of its own, so an argument that was split
    // or joined on the way changes the number of lines. Its output path stands in single quotes
    // because the shell reads it.
    WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out.string() + "'\n");
    ::chmod(program.c_str(), 0755);
    // Both kinds of backslash occur here. The one in 5\080 is followed by a digit and stays single
    // in the composed line; the ones in the node name stand before a quote, so \" is written as
    // \\\" there and comes back as \" after splitting.
    const PLRInvoker::DeviceInfo device{"PX \"M\" 5\\080", PLRInvoker::ConnectionTypes::Network, "192.0.2.7",
                                        "desk \\\"2\\\""};

    // The mutex the watch waits for, held here as the companion app would hold it.
    const std::string runtime = (folder / "runtime").string();
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // RunLauncher copies this process's environment at each start, so the Launcher looks for the
    // mutex file below the same runtime folder as this test.
    fs::create_directories(Platform::Process::NamedMutexFile(PLRInvoker::MUTEX_PLR_MAIN).parent_path());
    // The lock belongs to this open descriptor and lasts until it is closed after the loop.
    // O_CLOEXEC keeps the descriptor out of the Launcher, which has to find the mutex held by
    // another process.
    const int held = ::open(Platform::Process::NamedMutexFile(PLRInvoker::MUTEX_PLR_MAIN).c_str(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const fs::path marker = PLRInvoker::MarkerFile();

    // One composed line with everything its run should leave behind: the exit status, the exact
    // log and the arguments passed on.
    struct Row
    {
        const char* what;
        std::string command;
        int status;
        Strings messages;
        Strings started; // the arguments the program got; empty: it was not started
    };
    const std::string installer = PLRInvoker::InstallerPath().string();
    const Row rows[] = {
        {"the start for a printer",
         PLRInvoker::StartAppCommand(program.string(), PLRInvoker::GetRunArgument(device)),
         0,
         {"=== Helmrick Start ===", "TargetApp = \"" + program.string() + "\"",
          "AppParameters = \"--currentdevice \"PX \\\"M\\\" 5\\080\" --interface net --ipaddress 192.0.2.7 "
          "--nodename \"desk \\\\\\\"2\\\\\\\"\"\"",
          "Process Finished.", "=== Helmrick End ==="},
         {"--currentdevice", "PX \"M\" 5\\080", "--interface", "net", "--ipaddress", "192.0.2.7",
          "--nodename", "desk \\\"2\\\""}},
        {"the start without a printer",
         PLRInvoker::StartAppCommand(program.string(), ""),
         0,
         {"=== Helmrick Start ===", "TargetApp = \"" + program.string() + "\"", "AppParameters = \"\"",
          "Process Finished.", "=== Helmrick End ==="},
         {}},
        {"the watch",
         PLRInvoker::WatchAppCommand(PLRInvoker::MUTEX_PLR_MAIN),
         0,
         {"=== WatchApp Start ===", "MutexName = \"Quorvel Pellora\"",
          "CheckFile = \"" + marker.string() + "\"", "=== WatchApp End ==="},
         {}},
        // The installer is a Windows program: its start fails and is logged.
        {"the installer",
         PLRInvoker::InstallerCommand(),
         Failed,
         {"=== Helmrick Start ===", "TargetApp = \"" + installer + "\"", "AppParameters = \"\"",
          "ShellExecuteExW failed error code=2"},
         {}},
    };
    // The composed lines name the log by LauncherLogFile(), while the checks below read the path
    // from LauncherLog(); if the two differed, the messages would be looked for in the wrong file.
    ASSERT_EQ(PLRInvoker::LauncherLogFile().string(), log) << "both log paths name the one file";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Runs append to the log, so it is removed to let each row compare the full list of
        // messages. The argument file goes too, so that one row's output cannot pass for the next
        // one's.
        fs::remove(log);
        fs::remove(out);
        WriteFile(marker, "");
        const LauncherRun run = RunLauncher(Platform::Process::SplitCommandLine(row.command));
        EXPECT_EQ(run.status, row.status) << row.command;
        EXPECT_EQ(run.printed, "");
        EXPECT_EQ(LogMessages(log), row.messages) << row.command;
        // With an empty list the argument file is not looked at.
        if (!row.started.empty()) {
            std::string expected;
            for (const std::string& argument : row.started) {
                expected += argument + "\n";
            }
            EXPECT_EQ(ReadFile(out), expected);
        }
        // The marker is written anew before each run. The watch is the one row whose run must
        // remove it; the starts and the installer must leave it alone.
        EXPECT_EQ(fs::exists(marker), std::string(row.what) != "the watch");
    }
    ::close(held);
    ::unsetenv("XDG_RUNTIME_DIR");
}

// The app starts the Launcher found beside its own executable.
TEST(LauncherLocationTest, TheLauncherIsBuiltBesideTheApp)
{
    // The same macro names the program that LauncherProcess starts, so the other tests run the
    // very file the app would find.
    EXPECT_EQ(fs::path(LUMETRA_LAUNCHER_EXECUTABLE).parent_path(),
              fs::path(LUMETRA_EXECUTABLE).parent_path());
    EXPECT_EQ(fs::path(LUMETRA_LAUNCHER_EXECUTABLE).filename(), "launcher");
}

} // namespace
} // namespace Lumetra::Testing
