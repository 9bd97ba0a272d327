/*
 * Tests how a printer's stored form names are read and how they are checked against the user's own
 * paper sizes. Each test prepares a printer folder, its forms and where needed a size file in a
 * data folder of its own, then calls GetFormPaperNames or CheckOsFormsUpdate. Results are judged
 * by the return value, the log file and the size file read back from disk. The check sets a
 * printer's UpdatePrint value to 1 when a size has no form, and the last test does this against a
 * second process that holds the file's lock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrinterFormsStore.h"
#include "Tasks/Constraints/OsFormsCheck.h"
#include "Tasks/Constraints/RegisteredPaperSizeInWin.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"
#include "common/TestEnvironment.h"

using Lumetra::Testing::ReadFile;
using Platform::Printing::CapabilitiesStore;
using Platform::Printing::PrinterFormsStore;
using Tasks::CheckOsFormsUpdate;
using Tasks::RegisteredPaperSizeInWin;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;
using Tasks::Shared::UserDefinedPaperYamlItem;
using Tasks::Shared::UserDefinedSizeYamlFile;
using Tasks::Shared::YamlFileUtil;
using Tasks::Shared::YamlIntegerMap;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr const char* Printer = "Front Desk";

// A test data folder with the ChangePrintQueue log switched on.
class PrinterFormsTest : public testing::Test
{
  protected:
    // The log levels live in a singleton shared by all tests in the process, so they are saved
    // here and put back in TearDown. Otherwise the raised level would carry over into later tests.
    void SetUp() override
    {
        m_savedLevels = DebugUtil::GetInstance().LogLevelList();
        DebugUtil::GetInstance().LogLevelList()[LogName::CHANGEPRINTERQUEUE] = LogLevel::EXPORT_LOGFILE;
        std::filesystem::create_directories(m_home.LogsFolder());
    }
    void TearDown() override { DebugUtil::GetInstance().SetLogLevelList(m_savedLevels); }

    // A known printer; with forms when they are given.
    static void MakePrinter(const std::optional<std::vector<std::string>>& forms)
    {
        // The folder is what makes a printer known, so it has to exist before the forms store is
        // opened and dereferenced. An empty vector still stores a list, whereas nullopt stores
        // nothing.
        std::filesystem::create_directories(CapabilitiesStore::PrinterFolder(Printer));
        if (forms) {
            PrinterFormsStore::Open(Printer)->ReplaceAll(*forms);
        }
    }

    // Returns the whole log so far. Tests that loop over cases delete the file first, so that one
    // case's records cannot satisfy the next.
    static std::string Log()
    {
        return ReadFile(DebugUtil::GetInstance().GetLogFilePath(LogName::CHANGEPRINTERQUEUE));
    }

    static std::string SizesPath() { return YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml"); }

    // Only the titles matter to the check, so all papers get the same dimensions. The count of 7
    // is a marker that shows whether rewriting the file keeps fields the check has no interest in.
    static void WriteSizes(const std::vector<std::string>& titles, const YamlIntegerMap& updatePrint)
    {
        UserDefinedSizeYamlFile file;
        // Creates the list even when there are no titles, so the file then holds an empty list
        // rather than none.
        file.Paper.emplace();
        for (const std::string& title : titles) {
            UserDefinedPaperYamlItem paper;
            paper.Title = title;
            paper.WidthMm = 100;
            paper.HeightMm = 148;
            file.Paper->push_back(paper);
        }
        file.UpdatePrint = updatePrint;
        file.CustomDefinedPaperSizeCount = 7;
        YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, SizesPath(), file);
    }

    // A file that cannot be read yields a default object, so UpdatePrint may be empty and has to
    // be checked before it is dereferenced.
    static UserDefinedSizeYamlFile ReadSizes()
    {
        return YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(LogName::NOTOUTPUT, SizesPath())
            .value_or(UserDefinedSizeYamlFile{});
    }

    Lumetra::Testing::ScopedDataHome m_home;
    DebugUtil::LogLevelMap m_savedLevels;
};

} // namespace

TEST_F(PrinterFormsTest, FormNamesComeInTheirStoredOrder)
{
    // The names are deliberately not in alphabetical order, so sorting them on the way would fail
    // the test.
    MakePrinter(std::vector<std::string>{"Postcard", "A4", "Carte 10x15"});
    EXPECT_THAT(RegisteredPaperSizeInWin::GetFormPaperNames(Printer, LogName::CHANGEPRINTERQUEUE),
                ElementsAre("Postcard", "A4", "Carte 10x15"));
    EXPECT_THAT(Log(), Not(HasSubstr("Empty printer forms")));
}

TEST_F(PrinterFormsTest, PrinterThatDoesNotOpenLogsItsStatusAndGivesNoForms)
{
    // No folder was made for this name, so opening fails before any forms are listed. The log must
    // hold the open status only, without the record for an empty list.
    EXPECT_THAT(RegisteredPaperSizeInWin::GetFormPaperNames("Unknown Printer", LogName::CHANGEPRINTERQUEUE),
                IsEmpty());
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("], Function Name = PrinterAccessor.OpenPrinter, log Reason = 1801\r\n"));
    EXPECT_THAT(log, Not(HasSubstr("Empty printer forms"))) << "nothing was listed";
}

TEST_F(PrinterFormsTest, NoFormsLogsTheAccessorsErrorCode)
{
    struct Case
    {
        const char* what;
        // Without a value there is no forms file; an empty string means a file with no content.
        std::optional<std::string> formsFile;
        const char* reason;
    };
    // The damaged file needs its explicit length of 6: built from the plain literal, the string
    // would end at the zero byte and hold only "A4". It is the only case that must report a code
    // other than 0.
    const Case cases[] = {
        {"no forms stored", std::nullopt, "Empty printer forms, error code:0"},
        {"an empty list", "", "Empty printer forms, error code:0"},
        {"a damaged file", std::string("A4\0B5\n", 6), "Empty printer forms, error code:13"},
    };
    // The folder exists for all cases, so the printer opens each time and only the forms file
    // differs.
    MakePrinter(std::nullopt);
    const auto formsFile = CapabilitiesStore::PrinterFolder(Printer) / "forms.txt";
    for (const Case& c : cases) {
        std::filesystem::remove(formsFile);
        std::filesystem::remove(DebugUtil::GetInstance().GetLogFilePath(LogName::CHANGEPRINTERQUEUE));
        if (c.formsFile) {
            Lumetra::Testing::WriteFile(formsFile, *c.formsFile);
        }
        EXPECT_THAT(RegisteredPaperSizeInWin::GetFormPaperNames(Printer, LogName::CHANGEPRINTERQUEUE),
                    IsEmpty())
            << c.what;
        EXPECT_THAT(Log(),
                    HasSubstr(std::string("], Function Name = RegisteredPaperSizeInWin.GetFormPaperNames, "
                                          "log Reason = ") +
                              c.reason + "\r\n"))
            << c.what;
    }
}

// In the first case "A" has its form but "B" meets only "b", so the check fails. Each case looks
// at the return value, the printer's mark and the log record together, because the three must
// agree.
TEST_F(PrinterFormsTest, CheckMarksThePrinterAtTheFirstSizeWithoutAForm)
{
    struct Case
    {
        const char* what;
        std::optional<std::vector<std::string>> forms; // none: the printer is not known
        std::vector<std::string> sizes;
        bool passes;
    };
    const Case cases[] = {
        {"titles compared with their letter case", std::vector<std::string>{"A", "b"}, {"A", "B"}, false},
        {"every size has its form", std::vector<std::string>{"B", "Letter", "A"}, {"A", "B"}, true},
        {"no forms", std::vector<std::string>{}, {"A"}, false},
        {"an unknown printer", std::nullopt, {"A"}, false},
        {"no sizes", std::vector<std::string>{}, {}, true},
    };
    for (const Case& c : cases) {
        // Removing the whole folder clears the previous case's forms and also makes the printer
        // unknown again for the case without forms.
        std::filesystem::remove_all(CapabilitiesStore::PrinterFolder(Printer));
        std::filesystem::remove(DebugUtil::GetInstance().GetLogFilePath(LogName::CHANGEPRINTERQUEUE));
        if (c.forms) {
            MakePrinter(c.forms);
        }
        // Both printers start at 0, so a mark set on the wrong entry, or on both, shows up in the
        // comparison below.
        WriteSizes(c.sizes, {{"Other Printer", 0}, {Printer, 0}});

        EXPECT_EQ(CheckOsFormsUpdate(Printer), c.passes) << c.what;
        const UserDefinedSizeYamlFile file = ReadSizes();
        ASSERT_TRUE(file.UpdatePrint) << c.what;
        EXPECT_EQ(*file.UpdatePrint, (YamlIntegerMap{{"Other Printer", 0}, {Printer, c.passes ? 0 : 1}}))
            << c.what;
        EXPECT_EQ(file.CustomDefinedPaperSizeCount, 7) << c.what;
        const std::string failed =
            "], Function Name = PrintSupportExtensionBackGroundTask.CheckOsFormsUpdate, "
            "log Reason = Failed to update the OS Forms\r\n";
        // Compares two truth values: the failure record must be there when the check fails and
        // must be missing when it passes.
        EXPECT_EQ(Log().find(failed) != std::string::npos, !c.passes) << c.what;
    }
}

TEST_F(PrinterFormsTest, CheckWithoutASizeFilePassesAndWritesNothing)
{
    // The printer has an empty form list, so passing is due to the missing size file alone. The
    // check must not create that file either.
    MakePrinter(std::vector<std::string>{});
    EXPECT_TRUE(CheckOsFormsUpdate(Printer));
    EXPECT_FALSE(std::filesystem::exists(SizesPath()));
}

// The forms matter only for the sizes of the file: without a size (no file,
// an empty list) the check passes without asking for the printer's forms,
// which loads the platform's library.
TEST_F(PrinterFormsTest, CheckWithoutSizesDoesNotAskForTheForms)
{
    MakePrinter(std::vector<std::string>{});
    EXPECT_TRUE(CheckOsFormsUpdate(Printer));
    WriteSizes({}, {{Printer, 0}});
    EXPECT_TRUE(CheckOsFormsUpdate(Printer));
    EXPECT_EQ(ReadSizes().UpdatePrint, (YamlIntegerMap{{Printer, 0}}));
    // With an empty form list, asking for the forms would leave a record under this function name,
    // so its absence shows that they were not requested. The step with size "A" below confirms
    // that the record does appear once they are.
    EXPECT_THAT(Log(), Not(HasSubstr("RegisteredPaperSizeInWin.GetFormPaperNames")));

    WriteSizes({"A"}, {{Printer, 0}});
    EXPECT_FALSE(CheckOsFormsUpdate(Printer));
    EXPECT_THAT(Log(), HasSubstr("Function Name = RegisteredPaperSizeInWin.GetFormPaperNames, "
                                 "log Reason = Empty printer forms, error code:0"));
}

// The settings window may change the size file (a read-modify-write under its
// update lock) while the check marks the printer: the mark is made under the
// same lock on the file as it is then, so both changes stay.
TEST_F(PrinterFormsTest, CheckKeepsAChangeAnotherProcessMakesMeanwhile)
{
    MakePrinter(std::vector<std::string>{});
    WriteSizes({"A"}, {{Printer, 0}});
    // The child creates this file once it holds the lock, which tells the parent when to start the
    // check.
    const auto locked = m_home.LocalFolder() / "child-holds-the-lock";

    // Empties the output buffers before the fork; text still waiting in them would be copied into
    // the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Stays 1 until the save has succeeded, so an exception in the child reaches the parent as
        // a failed exit status.
        int status = 1;
        try {
            // Taken before the file is read and held until the end of the try block, so that the
            // read, the change and the save form one step for other processes.
            const YamlFileUtil::UpdateLock lock(LogName::NOTOUTPUT, SizesPath());
            UserDefinedSizeYamlFile file = ReadSizes();
            Lumetra::Testing::WriteFile(locked, "");
            // Long enough for the check to read the file and reach the lock.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            (*file.UpdatePrint)["Added Printer"] = 1;
            YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, SizesPath(), file);
            status = 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "child: %s\n", error.what());
        }
        // Needed because _exit does not flush the output buffers. _exit also skips destructors, so
        // the child does not tear down the fixture whose data folder the parent is still using.
        std::fflush(nullptr);
        ::_exit(status);
    }
    while (!std::filesystem::exists(locked)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The check has to wait for the child's save and then mark the file as it is at that point.
    // Saving a copy read earlier would lose "Added Printer", and marking before the child's save
    // would let the child put the printer back to 0.
    EXPECT_FALSE(CheckOsFormsUpdate(Printer));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadSizes().UpdatePrint, (YamlIntegerMap{{Printer, 1}, {"Added Printer", 1}}));
}
