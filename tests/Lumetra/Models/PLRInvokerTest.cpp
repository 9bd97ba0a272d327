// The companion app's arguments, its version and the Launcher command lines
// that start and watch it, and the timing of the start-up watch on the manual
// scheduler.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Lumetra/Doubles/FakeServices.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/PLRInvoker.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Storage/AppData.h"
#include "Tasks/Shared/DebugUtil.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Models {
namespace {

namespace fs = std::filesystem;
using Testing::ReadFile;
using Testing::WriteFile;
using namespace std::chrono_literals;
using Device = PLRInvoker::DeviceInfo;
using Type = PLRInvoker::ConnectionTypes;
using Strings = std::vector<std::string>;

// A launcher double whose answer and failure the test picks.
class ScriptedLauncher final : public App::IFullTrustProcessLauncher
{
  public:
    // Every command line in launch order, including one whose launch then throws.
    Strings CommandLines;
    App::FullTrustLaunchResult Answer = App::FullTrustLaunchResult::Success;
    // Affects WatchApp commands alone; a StartApp command still returns Answer, so a test can let
    // the start succeed and the watch fail.
    bool ThrowOnWatch = false;
    bool RemoveMarkerOnWatch = false; // as a Launcher that finds the mutex at once
    App::FullTrustLaunchResult LaunchWithArguments(std::string_view commandLine) override
    {
        // Recorded before the throw below, so a failed watch still counts as an attempted launch.
        CommandLines.emplace_back(commandLine);
        if (commandLine.starts_with("WatchApp")) {
            if (ThrowOnWatch) {
                throw std::runtime_error("no launch");
            }
            if (RemoveMarkerOnWatch) {
                // The marker is gone before the launch returns, so the first look at it already
                // finds nothing.
                fs::remove(PLRInvoker::MarkerFile());
            }
        }
        return Answer;
    }
};

// Gives each test its own settings file path, program file, launcher double and hand-driven clock.
// The app counts as not installed until a test calls Install, because SetUp creates the program
// but no settings file.
class PLRInvokerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ::setenv("LUMETRA_COMPANION_CONF", (folder / "companion-app.conf").c_str(), 1);
        WriteFile(program, "#!/bin/sh\n");
    }
    // The variable belongs to the whole process and would otherwise still point into this test's
    // folder when later tests run.
    void TearDown() override { ::unsetenv("LUMETRA_COMPANION_CONF"); }

    // Writes only the settings that name the program; calling it again replaces the version.
    void Install(const std::string& version) const
    {
        WriteFile(folder / "companion-app.conf",
                  "Path=" + program.string() + "\nFileVersion=" + version + "\n");
    }
    // Hands out pointers to the fixture's members, so a task started with them must not outlive
    // the fixture. The clock is derived from the manual scheduler, so deadlines and timers move
    // together and no real time passes.
    PLRInvoker::Services Services()
    {
        return {&launcher, &scheduler, [this] {
                    return std::chrono::steady_clock::time_point(
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(scheduler.Now()));
                }};
    }
    static std::string LogPath()
    {
        return Tasks::Shared::DebugUtil::GetInstance().GetLogFilePath(Tasks::Shared::LogName::HELMRICK);
    }

    // Must stay declared before the program path, whose initializer uses it.
    Testing::TemporaryFolder folder{"plr-invoker"};
    // The blanks and quotes in this path make each command line that names the program depend on
    // correct quoting.
    const fs::path program = folder / "Pellora Tools" / "pellora \"x\"";
    Testing::ManualScheduler scheduler;
    ScriptedLauncher launcher;
};

TEST(PLRInvokerArgumentTest, TheArgumentsNameTheModelAndTheInterface)
{
    struct Row
    {
        // Filled in the order model name, connection type, IP address, node name.
        Device device;
        const char* arguments;
    };
    // No model, or an empty one, gives no arguments, and neither does a network device with
    // neither address nor node name. USB leaves the address out. Values are quoted once for the
    // companion and escaped again for the Launcher: PX "1" first becomes "PX \"1\"", then \"PX
    // \\\"1\\\"\". The model is quoted in each case, the node name where it holds a blank.
    const Row rows[] = {
        {{std::nullopt, Type::USB, "10.0.0.2", std::nullopt}, ""},
        {{"", Type::Network, "10.0.0.2", "node"}, ""},
        {{"PX-1", Type::USB, "10.0.0.2", std::nullopt}, R"(--currentdevice \"PX-1\" --interface usb)"},
        {{"PX-1", Type::Network, std::nullopt, std::nullopt}, ""},
        {{"PX-1", Type::Network, "", ""}, ""},
        {{"PX-1", Type::Network, "10.0.0.2", std::nullopt},
         R"(--currentdevice \"PX-1\" --interface net --ipaddress 10.0.0.2)"},
        {{"PX-1", Type::Network, std::nullopt, "office-1"},
         R"(--currentdevice \"PX-1\" --interface net --nodename office-1)"},
        {{"PX 1 series", Type::Network, "10.0.0.2", "office-1"},
         R"(--currentdevice \"PX 1 series\" --interface net --ipaddress 10.0.0.2 --nodename office-1)"},
        // A quote or backslash in a value is escaped for both command lines.
        {{R"(PX "1")", Type::USB, std::nullopt, std::nullopt},
         R"(--currentdevice \"PX \\\"1\\\"\" --interface usb)"},
        {{R"(PX\)", Type::USB, std::nullopt, std::nullopt}, R"(--currentdevice \"PX\\\\\" --interface usb)"},
        {{"PX", Type::Network, "fe80::1", "my node"},
         R"(--currentdevice \"PX\" --interface net --ipaddress fe80::1 --nodename \"my node\")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device.ModelNameWithoutVendorName.value_or("(none)"));
        EXPECT_EQ(PLRInvoker::GetRunArgument(row.device), row.arguments);
    }
}

// The text between the quotes of /AppParameters= reaches the Launcher as the
// companion's command line, and that splits into the intended arguments.
TEST(PLRInvokerArgumentTest, TheCompanionGetsEachValueAsOneArgument)
{
    // The last model would close its quotes early and add a second --interface if its quote were
    // not escaped.
    for (const std::string model :
         {"PX-1", "PX 1 series", R"(PX "1")", R"(PX\)", R"(a\"b\\)", "x\" --interface usb"}) {
        SCOPED_TRACE(model);
        const Device device{model, Type::Network, "10.0.0.2", "my \"node\""};
        // This first split does the Launcher's part and removes the outer layer of escaping; the
        // split of the value further down does the companion's.
        const auto launcher = Platform::Process::SplitCommandLine("/AppParameters=\"" +
                                                                  PLRInvoker::GetRunArgument(device) + "\"");
        // More than one piece would mean that a quote in a value ended the parameter early. It has
        // to be an assertion that stops the test, since the first element is read next.
        ASSERT_EQ(launcher.size(), 1U);
        const std::string value = launcher[0].substr(std::string("/AppParameters=").size());
        EXPECT_EQ(Platform::Process::SplitCommandLine(value),
                  (Strings{"--currentdevice", model, "--interface", "net", "--ipaddress", "10.0.0.2",
                           "--nodename", "my \"node\""}));
    }
}

// Each step rewrites the settings so that one more condition holds, and only the last one names a
// regular file that exists.
TEST_F(PLRInvokerTest, TheAppCountsAsInstalledOnlyWhenTheSettingsNameAnExistingProgram)
{
    EXPECT_EQ(PLRInvoker::GetPelloraExePath(), "") << "no settings file";
    WriteFile(folder / "companion-app.conf", "FileVersion=15.1\n");
    EXPECT_FALSE(PLRInvoker::IsPLRInstalled()) << "no path";
    WriteFile(folder / "companion-app.conf", "Path=" + (folder / "gone").string() + "\n");
    EXPECT_FALSE(PLRInvoker::IsPLRInstalled()) << "no file at the path";
    WriteFile(folder / "companion-app.conf", "Path=" + folder.Path().string() + "\n");
    EXPECT_FALSE(PLRInvoker::IsPLRInstalled()) << "a folder";
    Install("15.1");
    // The path comes back exactly as written after "Path=", with its blanks and quotes and no
    // added quoting.
    EXPECT_EQ(PLRInvoker::GetPelloraExePath(), program.string());
    EXPECT_TRUE(PLRInvoker::IsPLRInstalled());
}

TEST_F(PLRInvokerTest, TheVersionIsTheTextUpToTheFirstBlankAsTwoToFourNumbers)
{
    struct Row
    {
        const char* text;
        // Empty when the text is not a version; the comparison with 15.1 is then skipped.
        std::optional<std::vector<int>> parts;
        bool topView; // at least 15.1
    };
    const Row rows[] = {
        {"15.0.9", std::vector<int>{15, 0, 9}, false},
        {"15.1", std::vector<int>{15, 1}, true},
        {"15.1.0.12 (build remark)", std::vector<int>{15, 1, 0, 12}, true},
        {"16.0", std::vector<int>{16, 0}, true},
        {"14.9.9.9", std::vector<int>{14, 9, 9, 9}, false},
        {"15", std::nullopt, false},
        {"15.1.0.1.2", std::nullopt, false},
        {"15..1", std::nullopt, false},
        {"v15.1", std::nullopt, false},
        {"   ", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Install(row.text);
        const auto version = PLRInvoker::GetAppVersion(program.string());
        // Stops the test on a mismatch, because the expected parts are dereferenced below whenever
        // a version was read.
        ASSERT_EQ(version.has_value(), row.parts.has_value());
        if (version) {
            EXPECT_EQ(version->Parts, *row.parts);
            EXPECT_EQ(version->AtLeast(15, 1), row.topView);
        }
    }
    EXPECT_FALSE(PLRInvoker::GetAppVersion((folder / "other").string())) << "another program's version";
}

TEST_F(PLRInvokerTest, TheStartQuotesEveryValueAndIsLeftOutWhenTheAppIsNotInstalled)
{
    // The program file exists already, but no settings name it, so the task is complete on return
    // with FileNotFound and the launcher is not called.
    auto missing = PLRInvoker::RunIfInstalledAsync(Device{"PX", Type::USB, {}, {}}, Services());
    ASSERT_TRUE(missing.IsCompleted());
    EXPECT_EQ(missing.Get(), App::FullTrustLaunchResult::FileNotFound);
    EXPECT_TRUE(launcher.CommandLines.empty());

    Install("15.1");
    using Platform::Process::QuoteArgument;
    // Without a device the start still carries /AppParameters, with nothing between its quotes.
    auto bare = PLRInvoker::RunIfInstalledAsync(std::nullopt, Services());
    EXPECT_EQ(bare.Get(), App::FullTrustLaunchResult::Success);
    auto device = PLRInvoker::RunIfInstalledAsync(Device{"PX 1", Type::Network, "10.0.0.2", {}}, Services());
    EXPECT_EQ(device.Get(), App::FullTrustLaunchResult::Success);
    // Compared as exact text, down to the two blanks after StartApp. The parameters are put
    // between plain quotes because GetRunArgument has already escaped them for this level; quoting
    // them again would break the nesting.
    EXPECT_EQ(
        launcher.CommandLines,
        (Strings{
            "StartApp  /TargetApp=" + QuoteArgument(program.string()) +
                " /AppParameters=\"\" /LogFile=" + QuoteArgument(LogPath()),
            "StartApp  /TargetApp=" + QuoteArgument(program.string()) +
                R"( /AppParameters="--currentdevice \"PX 1\" --interface net --ipaddress 10.0.0.2" /LogFile=)" +
                QuoteArgument(LogPath())}));

    struct Throwing final : App::IFullTrustProcessLauncher
    {
        App::FullTrustLaunchResult LaunchWithArguments(std::string_view) override
        {
            throw std::runtime_error("no launch");
        }
    } throwing;
    // The clock is left at its default here. The launcher's exception must not escape through Get;
    // it is turned into the AccessDenied result.
    auto failed = PLRInvoker::RunIfInstalledAsync(std::nullopt, {&throwing, &scheduler});
    EXPECT_EQ(failed.Get(), App::FullTrustLaunchResult::AccessDenied);
}

TEST_F(PLRInvokerTest, TheWatchAndTheInstallerQuoteTheirPaths)
{
    using Platform::Process::QuoteArgument;
    const fs::path local = Platform::Storage::AppData::LocalFolder();
    EXPECT_EQ(PLRInvoker::WatchAppCommand("pLRTopViewLoadedMutex"),
              "WatchApp /MutexName=\"pLRTopViewLoadedMutex\" /LogFile=" +
                  QuoteArgument((local / "Logs" / "Helmrick.txt").string()) +
                  " /CheckFile=" + QuoteArgument((local / "SetupPLR.tmp").string()));
    // Unlike the companion's start, this command has a single blank after StartApp and no
    // /AppParameters.
    EXPECT_EQ(PLRInvoker::InstallerCommand(),
              "StartApp /TargetApp=" +
                  QuoteArgument((Platform::Storage::AppData::PackageFolder() / "ExternalApps" /
                                 "PelloraInstallTool" / "PelloraInstallTool.exe")
                                    .string()) +
                  " /LogFile=" + QuoteArgument(LogPath()));
}

// The watch: 6 s after the start, the Launcher's WatchApp for the mutex of the
// app's version; then a look at the marker every 200 ms until it is gone or
// 54 s have passed; then the marker is removed.
TEST_F(PLRInvokerTest, TheStartUpWatchWaitsForTheMarkerAsLongAsItsDeadline)
{
    struct Row
    {
        const char* what;
        const char* version;
        std::optional<std::chrono::milliseconds> markerGoesAfter; // after the watch's launch; none: never
        std::chrono::milliseconds endsAfter;                      // after the watch's launch
        // Follows from the version: 15.1 and later wait for pLRTopViewLoadedMutex, while older
        // versions and text that is no version, such as "15", wait for the other name.
        const char* mutex;
    };
    // The looks fall at 0, 200, 400 ms and so on after the watch's launch. A marker removed at
    // 1030 ms is missed by the look at 1000 and noticed at 1200; one removed at 990 ms is noticed
    // at 1000.
    const Row rows[] = {
        {"the marker is gone at the first look", "15.1", 0ms, 0ms, "pLRTopViewLoadedMutex"},
        {"the marker goes while the watch waits", "15.0.9", 1030ms, 1200ms, "Quorvel Pellora"},
        {"the marker goes just before a look", "16.2", 990ms, 1000ms, "pLRTopViewLoadedMutex"},
        {"the marker never goes", "15", std::nullopt, 54000ms, "Quorvel Pellora"},
    };
    const fs::path marker = PLRInvoker::MarkerFile();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Assigned in place, so each row starts with a fresh clock while the address given out by
        // Services stays the same.
        scheduler = {};
        launcher.CommandLines.clear();
        // An empty optional does not equal 0 ms, so the row whose marker stays does not remove it
        // here.
        launcher.RemoveMarkerOnWatch = row.markerGoesAfter == 0ms;
        Install(row.version);
        // Content from an earlier run, so that the check after the start can tell a new, empty
        // marker from the old one.
        WriteFile(marker, "left over");

        auto task = PLRInvoker::SetupPLR(Device{"PX", Type::Network, "10.0.0.2", {}}, Services());
        scheduler.RunAll();
        ASSERT_EQ(launcher.CommandLines.size(), 1U);
        EXPECT_TRUE(launcher.CommandLines[0].starts_with("StartApp  /TargetApp="));
        EXPECT_EQ(ReadFile(marker), "") << "the old marker is replaced";
        // Stopping one millisecond short and then adding it pins the delay to exactly 6 s.
        scheduler.Advance(5999ms);
        EXPECT_EQ(launcher.CommandLines.size(), 1U) << "the watch starts 6 s after the start";
        scheduler.Advance(1ms);
        ASSERT_EQ(launcher.CommandLines.size(), 2U);
        EXPECT_EQ(launcher.CommandLines[1], PLRInvoker::WatchAppCommand(row.mutex));
        const auto watchStart = scheduler.Now();

        std::chrono::milliseconds elapsed = 0ms;
        // Plays the Launcher's part in 10 ms steps, removing the marker once its time has come.
        // The 60 s limit lies beyond the 54 s deadline and ends the loop if the task hangs. In the
        // first row the task is already complete, so the loop does not run.
        while (!task.IsCompleted() && elapsed < 60s) {
            if (row.markerGoesAfter && elapsed >= *row.markerGoesAfter) {
                // Runs again on each step until the task ends; removing a file that is already
                // gone is no error.
                fs::remove(marker);
            }
            scheduler.Advance(10ms);
            elapsed = scheduler.Now() - watchStart;
        }
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_GE(scheduler.Now() - watchStart, row.endsAfter);
        // Allows one 10 ms step of the loop, and for the deadline row one more 200 ms interval,
        // since the deadline is noticed at a look: that row may end from 54000 up to, but not
        // including, 54210 ms.
        EXPECT_LT(scheduler.Now() - watchStart, row.endsAfter + 10ms + (row.markerGoesAfter ? 0ms : 200ms));
        EXPECT_FALSE(fs::exists(marker));
        // A finished watch must leave no timer behind that would fire later.
        EXPECT_EQ(scheduler.PendingTimers(), 0U);
    }
}

TEST_F(PLRInvokerTest, AStartThatFailsOrAWatchThatCannotLaunchEndsTheWatchEarly)
{
    const fs::path marker = PLRInvoker::MarkerFile();

    // Not installed: nothing is launched and no marker is made.
    auto absent = PLRInvoker::SetupPLR(Device{"PX", Type::USB, {}, {}}, Services());
    scheduler.RunAll();
    EXPECT_TRUE(absent.IsCompleted());
    EXPECT_TRUE(launcher.CommandLines.empty());
    EXPECT_FALSE(fs::exists(marker));

    // A start that is not a success ends the sequence at once.
    Install("15.1");
    // The clock is not advanced in this loop, so completion shows that a failed start does not
    // wait out the 6 s before the watch.
    for (const auto answer :
         {App::FullTrustLaunchResult::Unknown, App::FullTrustLaunchResult::AccessDenied}) {
        launcher.Answer = answer;
        auto failed = PLRInvoker::SetupPLR(Device{"PX", Type::USB, {}, {}}, Services());
        scheduler.RunAll();
        EXPECT_TRUE(failed.IsCompleted());
        EXPECT_FALSE(fs::exists(marker));
        EXPECT_EQ(scheduler.PendingTimers(), 0U);
    }
    // One StartApp for each of the two answers and no WatchApp.
    EXPECT_EQ(launcher.CommandLines.size(), 2U);

    // A watch that cannot be launched is not waited for; the marker goes.
    launcher.Answer = App::FullTrustLaunchResult::Success;
    launcher.ThrowOnWatch = true;
    // Drops the two failed starts, so that the count below covers this run alone.
    launcher.CommandLines.clear();
    auto unwatched = PLRInvoker::SetupPLR(Device{"PX", Type::USB, {}, {}}, Services());
    // Reaches exactly the moment of the watch's launch. The launch throws, and the task must be
    // complete at once, without the looks every 200 ms or the 54 s deadline.
    scheduler.Advance(6000ms);
    EXPECT_TRUE(unwatched.IsCompleted());
    // The start and the attempted watch, which the double records before it throws.
    EXPECT_EQ(launcher.CommandLines.size(), 2U);
    EXPECT_FALSE(fs::exists(marker));
}

} // namespace
} // namespace Lumetra::Models
