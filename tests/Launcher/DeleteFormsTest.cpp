// DeleteForms over a printer's forms store, and the log file it writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrinterFormsStore.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"
#include "tests/Launcher/LauncherRun.h"

namespace Lumetra::Testing {
namespace {

namespace fs = std::filesystem;
using Platform::Printing::CapabilitiesStore;
using Platform::Printing::PrinterFormsStore;
using Strings = std::vector<std::string>;

// Runs the DeleteForms mode in a real Launcher process and checks what it leaves behind: the
// printer's remaining forms, the exit status and the log. The fixture fills the store of the
// printer "Office" with these four forms before each test, inside a data home of its own. A form
// that cannot be deleted is only logged and the run still ends with 0, while a printer or store
// that cannot be used ends it with Failed. The log is the weaker part: when it cannot be opened or
// is held by another run, the forms are deleted all the same.
const Strings StoredForms = {"A", "B", "C", "Wide A4"};

class DeleteFormsTest : public ::testing::Test
{
  protected:
    // The members are built before SetUp() runs, so this store already lies in the test's own data
    // home.
    void SetUp() override { Store("Office", StoredForms); }

    static void Store(const std::string& printer, const Strings& forms)
    {
        fs::create_directories(CapabilitiesStore::PrinterFolder(printer));
        PrinterFormsStore::Open(printer)->ReplaceAll(forms);
    }
    static Strings Forms(const std::string& printer) { return PrinterFormsStore::Open(printer)->List(); }

    ScopedDataHome home;
    TemporaryFolder folder{"launcher-forms"};
    // Declared after the folder, because members are initialized in the order of their declaration
    // and this path is made from the folder's.
    const fs::path log = folder / "Helmrick.txt";
};

// One /Forms= value with the forms that stay in the store and the names reported as missing, in
// the order they are listed.
struct FormsCase
{
    const char* forms; // the value of /Forms=; null: no such option
    Strings left;
    Strings failed; // the names logged as not deleted
};

TEST_F(DeleteFormsTest, DeletesTheListedFormsAndLogsEachOneThatIsMissing)
{
    // In the first row, "A,X,B" deletes A and B and logs X, so a missing name does not stop the
    // ones after it. An empty name counts as a name when a comma follows it: ",B" looks for "" and
    // then for B, and the log line for "" ends right after the colon.
    const FormsCase cases[] = {
        {"A,X,B", {"C", "Wide A4"}, {"X"}},
        {"Wide A4,", {"A", "B", "C"}, {}}, // a trailing comma adds no name
        {"A,,C", {"B", "Wide A4"}, {""}},  // two commas in a row: an empty name
        {",B", {"A", "C", "Wide A4"}, {""}},
        {"a,wide a4", StoredForms, {"a", "wide a4"}}, // names are compared exactly
        {"", StoredForms, {}},
        {nullptr, StoredForms, {}},
    };
    for (const FormsCase& row : cases) {
        const std::string forms = row.forms != nullptr ? row.forms : "";
        SCOPED_TRACE(row.forms != nullptr ? "/Forms=" + forms : "no /Forms=");
        // Both the store and the log are set back for each row, as the run before has deleted
        // forms and would otherwise leave its lines in front.
        Store("Office", StoredForms);
        fs::remove(log);
        Strings arguments = {"DeleteForms", "/PrinterName=Office", "/LogFile=" + log.string()};
        if (row.forms != nullptr) {
            // The option goes last, so in the row with the empty value no argument follows the
            // bare "/Forms=" that could be taken as its value.
            arguments.push_back("/Forms=" + forms);
        }
        const LauncherRun run = RunLauncher(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.printed, "");
        EXPECT_EQ(Forms("Office"), row.left);
        // A missing option and an empty one log the same line, "Forms = " with nothing behind it.
        Strings expected = {"=== Start ===", "PrinterName = Office", "Forms = " + forms};
        for (const std::string& name : row.failed) {
            expected.push_back("!!! Failed to delete form: " + name);
        }
        expected.push_back("=== End ===");
        EXPECT_EQ(LogMessages(log), expected);
    }
}

TEST_F(DeleteFormsTest, WithoutALogOptionTheFormsGoAndNoFileIsWritten)
{
    // Q is not stored, yet without a log nothing reports it: the status is 0 and nothing is
    // printed. The log option can be left out in this mode, whereas StartApp and WatchApp fail
    // without it.
    const LauncherRun run = RunLauncher({"DeleteForms", "/PrinterName=Office", "/Forms=B,Q"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.printed, "");
    EXPECT_EQ(Forms("Office"), (Strings{"A", "C", "Wide A4"}));
    // Neither the usual log folder nor the test's own folder gets a file, so the run does not fall
    // back to a log path of its own choice.
    EXPECT_FALSE(fs::exists(DataHome() / "LocalState" / "Logs"));
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// The printer's name picks a folder below the printers' folder; no name leads
// to the forms of another folder.
TEST_F(DeleteFormsTest, APrinterNameThatLeadsOutOfThePrintersFolderOpensNoPrinter)
{
    // Joined to the printers' folder, "." leads to that folder, ".." and "Office/../.." to the one
    // above and "../.." to the one above that. A forms file with a form A lies in each of the
    // three, so a name that got through would find something to delete.
    const fs::path printers = CapabilitiesStore::PrinterFolder("Office").parent_path();
    WriteFile(printers / "forms.txt", "A\n");
    WriteFile(printers.parent_path() / "forms.txt", "A\n");
    WriteFile(printers.parent_path().parent_path() / "forms.txt", "A\n");
    for (const std::string printer : {"..", ".", "../Office", "../..", "/", "Office/../.."}) {
        SCOPED_TRACE("/PrinterName=" + printer);
        fs::remove(log);
        const LauncherRun run =
            RunLauncher({"DeleteForms", "/PrinterName=" + printer, "/Forms=A", "/LogFile=" + log.string()});
        EXPECT_EQ(run.status, Failed);
        // The log ends before a Forms line: the printer is refused before the list of forms is
        // reported.
        EXPECT_EQ(LogMessages(log),
                  (Strings{"=== Start ===", "PrinterName = " + printer, "!!! Failed to open the printer."}));
    }
    EXPECT_EQ(ReadFile(printers / "forms.txt"), "A\n");
    EXPECT_EQ(ReadFile(printers.parent_path() / "forms.txt"), "A\n");
    EXPECT_EQ(ReadFile(printers.parent_path().parent_path() / "forms.txt"), "A\n");
    EXPECT_EQ(Forms("Office"), StoredForms);
}

TEST_F(DeleteFormsTest, AFormsStoreThatCannotBeChangedEndsTheRunWithTheReason)
{
    // The store's lock file cannot be opened when a folder is in its place.
    fs::remove(CapabilitiesStore::PrinterFolder("Office") / ".forms.lock");
    // The lock file left by SetUp() has to go first, since a folder cannot be made while a file
    // has its name.
    fs::create_directory(CapabilitiesStore::PrinterFolder("Office") / ".forms.lock");
    const LauncherRun run =
        RunLauncher({"DeleteForms", "/PrinterName=Office", "/Forms=A", "/LogFile=" + log.string()});
    EXPECT_EQ(run.status, Failed);
    EXPECT_EQ(run.printed, "");
    const Strings messages = LogMessages(log);
    // The printer itself opens, so the Forms line is still written; the failure comes with the
    // first change. The exception line is then the last one, and no "=== End ===" follows.
    ASSERT_EQ(messages.size(), 4U) << ::testing::PrintToString(messages);
    EXPECT_EQ(messages[2], "Forms = A");
    // Only the beginning and the file's name are compared, because the rest of the reason may
    // differ between systems.
    EXPECT_TRUE(messages[3].starts_with("!!! Exception:")) << messages[3];
    EXPECT_NE(messages[3].find(".forms.lock"), std::string::npos) << messages[3];
}

TEST_F(DeleteFormsTest, ADamagedFormsFileIsKeptAndItsFormsAreReportedAsNotDeleted)
{
    // The length is given because the text holds a zero byte: built from the pointer alone, the
    // string would end after "A\nB", three characters instead of five.
    const std::string damaged = std::string("A\nB\0\n", 5);
    WriteFile(PrinterFormsStore::Open("Office")->FormsFile(), damaged);
    const LauncherRun run =
        RunLauncher({"DeleteForms", "/PrinterName=Office", "/Forms=A", "/LogFile=" + log.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.printed, "") << "the Launcher prints nothing";
    EXPECT_EQ(ReadFile(PrinterFormsStore::Open("Office")->FormsFile()), damaged);
    // Message 3 follows the start, printer and forms lines. A is readable in the file and is still
    // reported as not deleted, as the store refuses to rewrite a damaged file. at() throws when
    // the log is shorter, so the test then fails instead of reading past the end.
    EXPECT_EQ(LogMessages(log).at(3), "!!! Failed to delete form: A");
}

TEST_F(DeleteFormsTest, RunsOneAfterTheOtherAppendToTheLog)
{
    RunLauncher({"DeleteForms", "/PrinterName=Office", "/Forms=A", "/LogFile=" + log.string()});
    RunLauncher({"DeleteForms", "/PrinterName=Office", "/Forms=B", "/LogFile=" + log.string()});
    EXPECT_EQ(LogMessages(log),
              (Strings{"=== Start ===", "PrinterName = Office", "Forms = A",
                       "=== End ===", "=== Start ===", "PrinterName = Office", "Forms = B", "=== End ==="}));
    EXPECT_FALSE(ReadFile(log).starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
}

// The log is opened without following a link, and a log that cannot be
// opened leaves the run without a log, never without its work.
TEST_F(DeleteFormsTest, ALinkInTheLogsPlaceIsNotWrittenThrough)
{
    // The target exists and could be written, so only the refusal to follow the link keeps its
    // text unchanged.
    const fs::path victim = folder / "victim.txt";
    WriteFile(victim, "kept\n");
    fs::create_symlink(victim, log);
    const LauncherRun linked =
        RunLauncher({"DeleteForms", "/PrinterName=Office", "/Forms=A", "/LogFile=" + log.string()});
    EXPECT_EQ(linked.status, 0);
    EXPECT_EQ(ReadFile(victim), "kept\n");
    EXPECT_TRUE(fs::is_symlink(log));

    const LauncherRun missingFolder = RunLauncher({"DeleteForms", "/PrinterName=Office", "/Forms=B",
                                                   "/LogFile=" + (folder / "no/Helmrick.txt").string()});
    EXPECT_EQ(missingFolder.status, 0);
    // The Launcher does not make the missing folder; whoever passes a log path has to make it
    // first.
    EXPECT_FALSE(fs::exists(folder / "no"));
    // A went in the run with the link and B in the run with the missing folder, so both did their
    // work without a log.
    EXPECT_EQ(Forms("Office"), (Strings{"C", "Wide A4"}));
}

// While one run writes the log, another run with the same log does its work
// without a log: lines of two runs never mix.
TEST_F(DeleteFormsTest, ARunWhileAnotherHoldsTheLogGoesOnWithoutALog)
{
    const fs::path stop = folder / "stop";
    // The first run starts a shell that loops until the stop file exists, and StartApp waits for
    // its program, so the log stays held for as long as the test wants. The loop is quoted inside
    // /AppParameters= so that it reaches sh as the single argument after -c.
    LauncherProcess waiting({"StartApp", "/LogFile=" + log.string(), "/TargetApp=/bin/sh",
                             "/AppParameters=-c " + std::string("\"while [ ! -e '") + stop.string() +
                                 "' ]; do sleep 0.05; done\""});
    // Three messages, the start, target and parameters lines, show that the first run has opened
    // the log. The wait gives up after 500 rounds of 10 ms, about five seconds.
    for (int i = 0; i < 500 && LogMessages(log).size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(LogMessages(log).size(), 3U) << "the first run has not started";
    const LauncherRun second =
        RunLauncher({"DeleteForms", "/PrinterName=Office", "/Forms=A", "/LogFile=" + log.string()});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(Forms("Office"), (Strings{"B", "C", "Wide A4"}));
    // Written only after the second run has ended, so the log was held during the whole of that
    // run.
    WriteFile(stop, "");
    EXPECT_EQ(waiting.Wait().status, 0);
    const Strings messages = LogMessages(log);
    // All five messages belong to the first run: three from before the wait, then "Process
    // Finished." and the end line. The second run added none.
    ASSERT_EQ(messages.size(), 5U) << ::testing::PrintToString(messages);
    EXPECT_EQ(messages[0], "=== Helmrick Start ===");
    EXPECT_EQ(messages[3], "Process Finished.");
}

} // namespace
} // namespace Lumetra::Testing
