// The `lumetra` command as a user meets it first: the help and the version, on
// the real executable.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "Lumetra/App/ProgramRun.h"

namespace {

using Lumetra::Testing::ProgramRun;
using Lumetra::Testing::RunLumetra;

const std::vector<std::string> kSubcommands = {"launch", "settings", "job-ui", "info", "extension", "print"};
const std::vector<std::string> kOptions = {"--printer",      "--printer-name", "--ticket",
                                           "--content-type", "--session",      "--version"};

// The line of `lines` that starts with two blanks and `word` followed by a
// blank: a row of the help's tables.
bool HasRow(const std::vector<std::string>& lines, const std::string& word)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with("  " + word + " ") || line.starts_with("  -h, " + word + " ");
    });
}

// Every way of asking for the help prints the whole usage on standard output
// and succeeds: a synopsis, then one row per subcommand and one per option,
// each row saying what it is for.
TEST(ProgramTest, HelpListsEverySubcommandAndOption)
{
    for (const char* ask : {"--help", "-h", "help"}) {
        SCOPED_TRACE(ask);
        const ProgramRun run = RunLumetra({ask});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(run.output.starts_with("usage: lumetra [launch [QUEUE]]\n")) << run.output;
        const auto lines = ProgramRun::Lines(run.output);
        for (const auto& word : kSubcommands) {
            EXPECT_TRUE(HasRow(lines, word)) << word << "\n" << run.output;
        }
        for (const auto& word : kOptions) {
            EXPECT_TRUE(HasRow(lines, word)) << word << "\n" << run.output;
        }
        EXPECT_TRUE(HasRow(lines, "--help")) << run.output;
        const std::regex row("  \\S.*? {2,}\\S.*");
        for (const auto& line : lines) {
            if (line.starts_with("  ") && !line.starts_with("   ")) {
                EXPECT_TRUE(std::regex_match(line, row)) << "a row without its text: " << line;
            }
        }
    }
}

// "lumetra SUBCOMMAND --help" (or -h, anywhere after the subcommand) prints that
// subcommand's usage and one row per option it takes, and succeeds without
// running it: no window opens, no printer is asked.
TEST(ProgramTest, SubcommandHelpShowsItsOwnUsage)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string synopsis;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {{"print", "--help"},
         "usage: lumetra print --printer URI [--printer-name NAME] [--ticket FILE] [--content-type TYPE] "
         "FILE",
         {"--printer", "--printer-name", "--ticket", "--content-type"}},
        {{"extension", "-h"},
         "usage: lumetra extension --printer URI [--printer-name NAME]",
         {"--printer", "--printer-name"}},
        {{"settings", "--printer", "ipp://127.0.0.1:9/ipp/print", "--help"},
         "usage: lumetra settings --printer URI [--printer-name NAME] [--ticket FILE]",
         {"--printer", "--printer-name", "--ticket"}},
        {{"job-ui", "--help"},
         "usage: lumetra job-ui --printer URI [--printer-name NAME] --session ID --ticket FILE "
         "--content-type TYPE",
         {"--printer", "--printer-name", "--session", "--ticket", "--content-type"}},
        {{"launch", "--help"}, "usage: lumetra [launch [QUEUE]]", {}},
        {{"info", "-h"}, "usage: lumetra info [TEXT]", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProgramRun run = RunLumetra(c.arguments, {{"LD_DEBUG", "libs"}}, 10000);
        EXPECT_EQ(run.status, 0);
        const auto lines = ProgramRun::Lines(run.output);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.synopsis);
        for (const auto& option : c.options) {
            EXPECT_TRUE(HasRow(lines, option)) << option << "\n" << run.output;
        }
        EXPECT_TRUE(HasRow(lines, "--help")) << run.output;
        // The help is the executable's own: the interface's module (and Qt) is
        // never loaded for it.
        EXPECT_EQ(run.errors.find("libQt6"), std::string::npos);
        EXPECT_EQ(run.errors.find("liblumetra_ui.so"), std::string::npos);
    }
}

TEST(ProgramTest, VersionPrintsTheVersion)
{
    const ProgramRun run = RunLumetra({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(std::regex_match(run.output, std::regex("lumetra [0-9]+\\.[0-9]+\\.[0-9]+(\\.[0-9]+)?\n")))
        << run.output;
}

} // namespace
