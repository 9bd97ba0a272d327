// The Launcher's command line: which argument is the mode word, how options
// are found and what a missing one does, as the real program shows them in
// its exit status and its log.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrinterFormsStore.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"
#include "tests/Launcher/LauncherRun.h"

namespace Lumetra::Testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Starts the real Launcher once for each row of a table and compares the exit status and the log
// with what the row expects. Rows write {log} where the path of the log belongs, since the
// temporary folder is known only when the test runs; the test body puts the path in. Each row is a
// test of its own, named after its description, with a fresh data home in which "Office" is the
// one printer that has a folder.
constexpr const char* Log = "{log}"; // stands for the test's log path in an argument

// A row without messages demands that no log exists at all, which is stricter than an empty list.
// The description also becomes the test's name, so two rows must still differ after their blanks
// and signs are turned into underscores.
struct OptionCase
{
    const char* what;
    Strings arguments;
    int status;
    std::optional<Strings> messages; // none: no log file is written
};

// What a complete StartApp run logs. Rows that offer /bin/false or a missing program as a second
// target expect this too, which shows that the target was taken from the right option.
const Strings TrueRun = {"=== Helmrick Start ===", "TargetApp = \"/bin/true\"", "AppParameters = \"\"",
                         "Process Finished.", "=== Helmrick End ==="};
// Without /Forms= a deletion has nothing to do and still ends normally.
const Strings EmptyDeletion = {"=== Start ===", "PrinterName = Office", "Forms = ", "=== End ==="};

// The rows fix these rules. The mode word is a whole argument in any case, and the first one
// counts; options match by exact case and are looked for only behind it. So "/LogFile={log}
// StartApp" has no log option and fails. A value ends its own argument or, after a bare "/Name=",
// is the next argument unless that begins with a slash, as the log path itself does. An empty next
// argument is a value: the log path is then empty and the run goes on without a log. The lists
// above must stay above, as these rows copy them.
const OptionCase OptionCases[] = {
    {"no argument at all", {}, Failed, std::nullopt},
    {"options without a mode word", {"/LogFile={log}", "/PrinterName=Office"}, Failed, std::nullopt},
    {"a word that only begins with a mode word",
     {"StartApps", "/LogFile={log}", "/TargetApp=/bin/true"},
     Failed,
     std::nullopt},
    {"a part of a mode word", {"Start", "/LogFile={log}", "/TargetApp=/bin/true"}, Failed, std::nullopt},
    {"a mode word in lower case", {"deleteforms", "/LogFile={log}", "/PrinterName=Office"}, 0, EmptyDeletion},
    {"a mode word in upper case", {"STARTAPP", "/LogFile={log}", "/TargetApp=/bin/true"}, 0, TrueRun},
    {"a mode word after other arguments",
     {"extra", "/TargetApp=/bin/false", "StartApp", "/LogFile={log}", "/TargetApp=/bin/true"},
     0,
     TrueRun},
    {"the first mode word counts",
     {"StartApp", "/LogFile={log}", "/TargetApp=/bin/true", "DeleteForms"},
     0,
     TrueRun},
    {"options before the mode word are not seen",
     {"/LogFile={log}", "StartApp", "/TargetApp=/bin/true"},
     Failed,
     std::nullopt},
    {"the log option in another case",
     {"StartApp", "/logfile={log}", "/TargetApp=/bin/true"},
     Failed,
     std::nullopt},
    {"a value in the next argument",
     {"StartApp", "/LogFile={log}", "/TargetApp=/bin/true", "/AppParameters=", "-n x"},
     0,
     Strings{"=== Helmrick Start ===", "TargetApp = \"/bin/true\"", "AppParameters = \"-n x\"",
             "Process Finished.", "=== Helmrick End ==="}},
    {"a next argument that begins with a slash is no value",
     {"StartApp", "/LogFile=", "{log}", "/TargetApp=/bin/true"},
     Failed,
     std::nullopt},
    {"the first of two equal options wins",
     {"StartApp", "/LogFile={log}", "/TargetApp=/bin/true", "/TargetApp=/missing/program"},
     0,
     TrueRun},
    {"an empty log path: the run has no log",
     {"StartApp", "/LogFile=", "", "/TargetApp=/bin/true"},
     0,
     std::nullopt},
    {"the log option alone at the end",
     {"StartApp", "/TargetApp=/bin/true", "/LogFile="},
     Failed,
     std::nullopt},
    {"the log option followed by an option",
     {"StartApp", "/LogFile=", "/TargetApp=/bin/true"},
     Failed,
     std::nullopt},
    {"StartApp without a target",
     {"StartApp", "/LogFile={log}"},
     Failed,
     Strings{"=== Helmrick Start ===", "TargetApp = \"\"", "Getting /TargetApp option failed"}},
    {"a target option followed by an option",
     {"StartApp", "/LogFile={log}", "/TargetApp=", "/AppParameters=x"},
     Failed,
     Strings{"=== Helmrick Start ===", "TargetApp = \"\"", "Getting /TargetApp option failed"}},
    {"WatchApp without a log option", {"WatchApp", "/MutexName=Never"}, Failed, std::nullopt},
    {"WatchApp without a mutex",
     {"WatchApp", "/LogFile={log}", "/CheckFile=/nonexistent/check"},
     Failed,
     Strings{"=== WatchApp Start ===", "MutexName = \"\"", "Getting /MutexName option failed"}},
    {"DeleteForms without a printer",
     {"DeleteForms", "/LogFile={log}", "/Forms=A"},
     Failed,
     Strings{"=== Start ===", "!!! Not Argument: PrinterName"}},
    {"a value that is not UTF-8 is not logged",
     {"DeleteForms", "/LogFile={log}", "/PrinterName=Office\xFF"},
     Failed,
     Strings{"=== Start ===", "!!! Failed to open the printer."}},
    {"DeleteForms for an unknown printer",
     {"DeleteForms", "/LogFile={log}", "/PrinterName=Nobody"},
     Failed,
     Strings{"=== Start ===", "PrinterName = Nobody", "!!! Failed to open the printer."}},
};

class LauncherOptionsTest : public ::testing::TestWithParam<OptionCase>
{
  protected:
    void SetUp() override
    {
        // The folder alone is enough for the printer to open, with no form stored. "Nobody" gets
        // no folder, and so its row ends with the printer not opened.
        fs::create_directories(Platform::Printing::CapabilitiesStore::PrinterFolder("Office"));
    }

    // Built before SetUp() runs, so the printer's folder is made in this test's data home and not
    // in a shared one.
    ScopedDataHome home;
    TemporaryFolder folder{"launcher-options"};
};

TEST_P(LauncherOptionsTest, ExitsAndLogsAsItsCommandLineSays)
{
    const OptionCase& row = GetParam();
    const fs::path log = folder / "Helmrick.txt";
    Strings arguments;
    // Copied, because the row is constant and the path is put into the text. In "/LogFile={log}"
    // the mark is found at 9 and its five characters give way to the path; an argument without the
    // mark passes unchanged.
    for (std::string argument : row.arguments) {
        if (const auto at = argument.find(Log); at != std::string::npos) {
            argument.replace(at, std::string(Log).size(), log.string());
        }
        arguments.push_back(argument);
    }
    const LauncherRun run = RunLauncher(arguments);
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.printed, "");
    if (row.messages) {
        EXPECT_EQ(LogMessages(log), *row.messages);
    } else {
        // The whole folder is checked, so a log under a different name would be noticed too. What
        // the Launcher prints is kept in a separate folder of LauncherProcess and does not count
        // here.
        EXPECT_TRUE(fs::is_empty(folder.Path())) << "a log was written";
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique. "a part of a mode word" becomes "a_part_of_a_mode_word", and the hyphen in "UTF-8" turns
// into an underscore as well.
INSTANTIATE_TEST_SUITE_P(Rows, LauncherOptionsTest, ::testing::ValuesIn(OptionCases), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.what)) {
        // The cast is needed because isalnum is undefined for a negative value, which a plain char
        // can hold.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

} // namespace
} // namespace Lumetra::Testing
