// The command lines the app composes for the Launcher, split as the app's
// full-trust launch splits them, reach the real Launcher as the values the
// app meant: names with blanks, quotes and backslashes stay whole and add no
// option.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/PrinterInfo.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrinterFormsStore.h"
#include "Platform/Process/CommandLine.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/TestEnvironment.h"
#include "tests/Launcher/LauncherRun.h"

namespace Lumetra::Testing {
namespace {

namespace fs = std::filesystem;
using Platform::Printing::CapabilitiesStore;
using Platform::Printing::PrinterFormsStore;
using Strings = std::vector<std::string>;

class CommandLineRoundTripTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A data root, and so a log path, with a blank, quotes and a backslash.
        m_previousHome = std::getenv("LUMETRA_DATA_HOME");
        ::setenv("LUMETRA_DATA_HOME", (folder / "data \"home\" \\x").c_str(), 1);
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices([](Models::ServiceCollection& services) {
            services.AddSingleton<Models::UserDefinedSizeState>();
        });
    }
    void TearDown() override
    {
        Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(m_levels);
        Models::PrinterInfo::GetInstance().Reset();
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices({});
        ::setenv("LUMETRA_DATA_HOME", m_previousHome.c_str(), 1);
    }

    static void Store(const std::string& printer, const Strings& forms)
    {
        fs::create_directories(CapabilitiesStore::PrinterFolder(printer));
        PrinterFormsStore::Open(printer)->ReplaceAll(forms);
    }
    static Strings Forms(const std::string& printer) { return PrinterFormsStore::Open(printer)->List(); }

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
    Tasks::Shared::DebugUtil::LogLevelMap m_levels = Tasks::Shared::DebugUtil::GetInstance().LogLevelList();
};

// The settings window's deletion of the forms of removed and edited sizes.
TEST_F(CommandLineRoundTripTest, TheSettingsWindowsFormsDeletion)
{
    const std::string hostile = "x\" /PrinterName=\"Other";
    const Strings titles = {"Wide A4", "Edited \"big\" one", "Back\\slash\\", "\\\"odd\\", hostile,
                            "Kept",    "Comma, one"};
    auto& recorded = Models::SelectedUserDefinedSize::RecordUserDefinedPaper();
    auto& saved = Models::SelectedUserDefinedSize::SaveUserDefinedPaper();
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
    ASSERT_EQ(printer, "Front desk 2");
    Store(printer, titles);
    Store("Other", {"x"});
    const std::string log = LauncherLog();

    const auto command = ViewModels::SettingActivatedMainPageViewModel::ComposeDeleteFormsCommand();
    ASSERT_TRUE(command);
    const LauncherRun run = RunLauncher(Platform::Process::SplitCommandLine(*command));
    EXPECT_EQ(run.status, 0) << *command;
    EXPECT_EQ(run.printed, "");
    // The form whose name holds a comma cannot travel in the list and stays.
    EXPECT_EQ(Forms(printer), (Strings{"Kept", "Comma, one"})) << *command;
    EXPECT_EQ(Forms("Other"), (Strings{"x"}));
    EXPECT_EQ(
        LogMessages(log),
        (Strings{"=== Start ===", "PrinterName = Front desk 2",
                 "Forms = Wide A4,Edited \"big\" one,Back\\slash\\,\\\"odd\\," + hostile, "=== End ==="}))
        << *command;
}

// The app starts the Launcher found beside its own executable.
TEST(LauncherLocationTest, TheLauncherIsBuiltBesideTheApp)
{
    EXPECT_EQ(fs::path(LUMETRA_LAUNCHER_EXECUTABLE).parent_path(),
              fs::path(LUMETRA_EXECUTABLE).parent_path());
    EXPECT_EQ(fs::path(LUMETRA_LAUNCHER_EXECUTABLE).filename(), "launcher");
}

} // namespace
} // namespace Lumetra::Testing
