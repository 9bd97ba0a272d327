#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Platform/Process/CommandLine.h"
#include "Lumetra/App/FullTrustProcessLauncher.h"
#include "common/TestEnvironment.h"

namespace Lumetra::App {
namespace {

namespace fs = std::filesystem;

class FullTrustProcessLauncherTest : public ::testing::Test
{
protected:
    void UseLauncher(const fs::path& path) { ::setenv("LUMETRA_LAUNCHER", path.c_str(), 1); }
    void TearDown() override { ::unsetenv("LUMETRA_LAUNCHER"); }

    // Waits until the launched program has written its file.
    std::string WaitForFile(const fs::path& path)
    {
        for (int i = 0; i < 200 && !fs::exists(path.string() + ".done"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Lumetra::Testing::ReadFile(path);
    }

    Lumetra::Testing::TemporaryFolder folder{"lumetra-launch"};
};

TEST_F(FullTrustProcessLauncherTest, TheLauncherGetsEachValueAsOneArgumentAndNoShellRunsIt)
{
    const fs::path out = folder / "arguments.txt";
    const fs::path script = folder / "launcher";
    Lumetra::Testing::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out.string() + "'\ntouch '" +
                                            out.string() + ".done'\n");
    ::chmod(script.c_str(), 0755);
    UseLauncher(script);

    const std::string hostile = "Office \"A\" $(touch " + (folder / "injected").string() + ") ; `id`";
    const std::string line = "/Mode=StartApp /Printer=" + Platform::Process::QuoteArgument(hostile) + " /LogFile=" +
                             Platform::Process::QuoteArgument("/tmp/a folder/log.txt");
    FullTrustProcessLauncher launcher;
    EXPECT_EQ(launcher.LaunchWithArguments(line), FullTrustLaunchResult::Success);
    EXPECT_EQ(WaitForFile(out), "/Mode=StartApp\n/Printer=" + hostile + "\n/LogFile=/tmp/a folder/log.txt\n");
    EXPECT_FALSE(fs::exists(folder / "injected"));
}

TEST_F(FullTrustProcessLauncherTest, AStartThatFailsGivesThePlatformsResult)
{
    FullTrustProcessLauncher launcher;
    UseLauncher(folder / "missing");
    EXPECT_EQ(launcher.LaunchWithArguments("/Mode=WatchApp"), FullTrustLaunchResult::FileNotFound);

    const fs::path notExecutable = folder / "plain";
    Lumetra::Testing::WriteFile(notExecutable, "#!/bin/sh\n");
    ::chmod(notExecutable.c_str(), 0644);
    UseLauncher(notExecutable);
    EXPECT_EQ(launcher.LaunchWithArguments("/Mode=WatchApp"), FullTrustLaunchResult::AccessDenied);
}

}  // namespace
}  // namespace Lumetra::App
