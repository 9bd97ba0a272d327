// StartApp: a program is started with its parameters as the splitter gives
// them and waited for; anything else goes to the desktop's opener; a start
// that fails ends the run with the system's error number.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/TestEnvironment.h"
#include "tests/Launcher/LauncherRun.h"

namespace Lumetra::Testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class StartAppTest : public ::testing::Test
{
  protected:
    // An executable shell script with `body`.
    fs::path Script(const fs::path& path, const std::string& body)
    {
        WriteFile(path, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }

    static std::string WaitForFile(const fs::path& path)
    {
        for (int i = 0; i < 500 && !fs::exists(path); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ReadFile(path);
    }

    TemporaryFolder folder{"launcher-start"};
    const fs::path log = folder / "Helmrick.txt";
};

TEST_F(StartAppTest, AProgramGetsEachParameterAsItsOwnArgumentAndIsWaitedFor)
{
    const fs::path out = folder / "arguments.txt";
    // It writes its arguments only after a while: the run must wait for it.
    const fs::path program = Script(folder / "my tools" / "show args",
                                    "sleep 0.3\nprintf '%s\\n' \"$@\" > '" + out.string() + "'\n");
    const std::string parameters = R"(--name "two words" back\slash "say \"hi\"" $(touch )" +
                                   (folder / "injected").string() + R"() ; `id`)";
    const LauncherRun run = RunLauncher({"StartApp", "/TargetApp=" + program.string(),
                                         "/AppParameters=" + parameters, "/LogFile=" + log.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.printed, "");
    EXPECT_EQ(ReadFile(out), "--name\ntwo words\nback\\slash\nsay \"hi\"\n$(touch\n" +
                                 (folder / "injected").string() + ")\n;\n`id`\n");
    EXPECT_FALSE(fs::exists(folder / "injected"));
    EXPECT_EQ(LogMessages(log), (Strings{"=== Helmrick Start ===", "TargetApp = \"" + program.string() + "\"",
                                         "AppParameters = \"" + parameters + "\"", "Process Finished.",
                                         "=== Helmrick End ==="}));
}

TEST_F(StartAppTest, ATargetThatCannotBeStartedEndsTheRunWithTheSystemsErrorNumber)
{
    const fs::path badFormat = folder / "bad format";
    WriteFile(badFormat, "\x7F"
                         "ELF not really");
    ::chmod(badFormat.c_str(), 0755);
    struct Row
    {
        std::string target;
        unsigned error;
    };
    const Row rows[] = {
        {(folder / "missing program").string(), 2},
        {(folder / "missing folder" / "program").string(), 2},
        {badFormat.string(), 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        fs::remove(log);
        const LauncherRun run =
            RunLauncher({"StartApp", "/TargetApp=" + row.target, "/LogFile=" + log.string()});
        EXPECT_EQ(run.status, Failed);
        EXPECT_EQ(run.printed, "");
        EXPECT_EQ(
            LogMessages(log),
            (Strings{"=== Helmrick Start ===", "TargetApp = \"" + row.target + "\"", "AppParameters = \"\"",
                     "ShellExecuteExW failed error code=" + std::to_string(row.error)}));
    }
}

// A document, a folder or an address is handed to xdg-open (here a stand-in
// on the PATH that records what it got); the run does not wait for it.
TEST_F(StartAppTest, ADocumentOrAnAddressGoesToTheDesktopsOpener)
{
    const fs::path opened = folder / "opened.txt";
    const fs::path bin = folder / "bin";
    Script(bin / "xdg-open", "printf '%s\\n' \"$@\" > '" + opened.string() + ".part'; mv '" +
                                 opened.string() + ".part' '" + opened.string() + "'\n");
    const fs::path document = folder / "report 1.pdf";
    WriteFile(document, "%PDF-1.4\n");
    fs::create_directory(folder / "a folder");
    const std::string path = bin.string() + ":/usr/bin:/bin";
    for (const std::string& target : {document.string(), (folder / "a folder").string(),
                                      std::string("https://printer.invalid/help?a=1&b=2")}) {
        SCOPED_TRACE(target);
        fs::remove(log);
        fs::remove(opened);
        const LauncherRun run = RunLauncher(
            {"StartApp", "/TargetApp=" + target, "/AppParameters=--ignored", "/LogFile=" + log.string()},
            {{"PATH", path}});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(WaitForFile(opened), target + "\n");
        EXPECT_EQ(LogMessages(log), (Strings{"=== Helmrick Start ===", "TargetApp = \"" + target + "\"",
                                             "AppParameters = \"--ignored\"", "=== Helmrick End ==="}));
    }

    // A document named like an option reaches the opener as a path.
    WriteFile(folder / "-v.pdf", "%PDF-1.4\n");
    fs::remove(log);
    fs::remove(opened);
    const LauncherRun dashed = RunLauncher({"StartApp", "/TargetApp=", "-v.pdf", "/LogFile=Helmrick.txt"},
                                           {{"PATH", path}}, folder.Path());
    EXPECT_EQ(dashed.status, 0);
    EXPECT_EQ(WaitForFile(opened), "./-v.pdf\n");
    EXPECT_EQ(LogMessages(log).at(1), "TargetApp = \"-v.pdf\"");

    // Without an opener the document cannot be opened.
    fs::remove(log);
    const LauncherRun none =
        RunLauncher({"StartApp", "/TargetApp=" + document.string(), "/LogFile=" + log.string()},
                    {{"PATH", (folder / "empty").string()}});
    EXPECT_EQ(none.status, Failed);
    EXPECT_EQ(LogMessages(log).back(), "ShellExecuteExW failed error code=2");
}

} // namespace
} // namespace Lumetra::Testing
