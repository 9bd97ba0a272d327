/*
 * Exercises the upkeep of the user-defined paper size file: making it, adding printers, answering
 * whether a printer needs an update, and coping with content that can't be read. State passes
 * through the file on disk: a test plants a record or raw text, calls the static functions and
 * reads the file back. The last test adds a child process that holds the update lock, with a pipe
 * making sure that the lock is taken before the upkeep starts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "Tasks/Shared/CheckAndUpdateImportYaml.h"
#include "Tasks/Shared/ChildProcess.h"
#include "Tasks/Shared/ImportYamlTestSupport.h"
#include "Tasks/Shared/MakeEmptyYamlFile.h"
#include "Tasks/Shared/YamlFileUtil.h"

using namespace Tasks::Shared;
using namespace Lumetra::Testing;

namespace {

class MakeEmptyYamlFileTest : public ::testing::Test
{
  protected:
    // The first test checks that customPaperYamlFile() gives this same path; the other tests rely
    // on it when they plant or read the file.
    std::filesystem::path SizeFilePath() const { return m_folders.Yaml() / "UserDefinedSizeYamlFile.yml"; }
    void WriteSizeFile(const UserDefinedSizeYamlFile& record) const
    {
        WriteFile(SizeFilePath(), SerializeYaml(record));
    }

    ImportFolders m_folders;
};

TEST_F(MakeEmptyYamlFileTest, FirstPrinterMakesTheFileLaterOnesAreAddedForARefresh)
{
    EXPECT_EQ(MakeEmptyYamlFile::customPaperYamlFile(), SizeFilePath().string());
    MakeEmptyYamlFile::MakeEmptyUserDefinedSizeYamlFile(LogName::PRINTING, "PrinterC");
    // The printer for which the file is made gets mark 0, for which IsUpdatePrint answers false.
    EXPECT_EQ(ReadRecord<UserDefinedSizeYamlFile>(SizeFilePath()), SizeFile({}, {{"PrinterC", 0}}, 1));

    // The file exists now, so PrinterD joins with mark 1, for which IsUpdatePrint answers true,
    // and PrinterC keeps its 0.
    MakeEmptyYamlFile::MakeEmptyUserDefinedSizeYamlFile(LogName::PRINTING, "PrinterD");
    EXPECT_EQ(ReadRecord<UserDefinedSizeYamlFile>(SizeFilePath()),
              SizeFile({}, {{"PrinterC", 0}, {"PrinterD", 1}}, 1));

    // A printer already listed keeps its mark; the sizes stay.
    WriteSizeFile(SizeFile({PaperItem("Card", 90, 0, "CustomDefinedPaperSize1")}, {{"PrinterC", 0}}, 2));
    MakeEmptyYamlFile::MakeEmptyUserDefinedSizeYamlFile(LogName::PRINTING, "PrinterC");
    EXPECT_EQ(ReadRecord<UserDefinedSizeYamlFile>(SizeFilePath()),
              SizeFile({PaperItem("Card", 90, 0, "CustomDefinedPaperSize1")}, {{"PrinterC", 0}}, 2));
}

TEST_F(MakeEmptyYamlFileTest, AFileThatDoesNotReadIsLoggedAndLeftAsItIs)
{
    const char* contents[] = {
        "Paper: [\n",                                  // syntax error
        "Paper: []\nColour: red\n",                    // unknown key
        "",                                            // empty
        "Paper: []\nCustomDefinedPaperSizeCount: 1\n", // no UpdatePrint map
    };
    for (const char* content : contents) {
        WriteFile(SizeFilePath(), content);
        MakeEmptyYamlFile::MakeEmptyUserDefinedSizeYamlFile(LogName::PRINTING, "PrinterC");
        // Compared as raw text, since these contents can't be read back as a record.
        EXPECT_EQ(ReadFile(SizeFilePath()), content);
        EXPECT_NE(
            m_folders.PrintingLog().find("MakeEmptyYamlFile.MakeEmptyUserDefinedSizeYamlFile, log Reason = "
                                         "exception:"),
            std::string::npos)
            << content;
        // An unreadable file counts like an absent one here: the answer is true.
        EXPECT_TRUE(MakeEmptyYamlFile::IsUpdatePrint("PrinterC")) << content;
    }
}

TEST_F(MakeEmptyYamlFileTest, IsUpdatePrintIsFalseOnlyForAPrinterMarkedOtherThanOne)
{
    EXPECT_TRUE(MakeEmptyYamlFile::IsUpdatePrint("PrinterA")); // no file
    // Mark 2 tells "equal to one" apart from "not zero": it gives false like 0, so among listed
    // printers only 1 asks for an update.
    WriteSizeFile(SizeFile({}, {{"PrinterA", 0}, {"PrinterB", 1}, {"PrinterC", 2}}, 1));
    EXPECT_FALSE(MakeEmptyYamlFile::IsUpdatePrint("PrinterA"));
    EXPECT_TRUE(MakeEmptyYamlFile::IsUpdatePrint("PrinterB"));
    EXPECT_FALSE(MakeEmptyYamlFile::IsUpdatePrint("PrinterC"));
    // A name that isn't listed gives true. Names match by case, so "printera" is unlisted too;
    // taken as PrinterA it would give false through that printer's mark 0.
    EXPECT_TRUE(MakeEmptyYamlFile::IsUpdatePrint("PrinterE"));
    EXPECT_TRUE(MakeEmptyYamlFile::IsUpdatePrint("printera"));
}

// Another process (the settings window) holds the user-size file for an
// update while the upkeep runs: the upkeep must wait for it and build on
// its content, never on what it read before.
TEST_F(MakeEmptyYamlFileTest, UpkeepWaitsForAnotherProcessThatHoldsTheFile)
{
    struct Case
    {
        const char* name;
        std::function<void()> setUp;     // the file before the writer takes it
        std::function<void()> upkeep;    // runs while the writer holds the file
        UserDefinedSizeYamlFile written; // what the writer saves
        UserDefinedSizeYamlFile expected;
    };
    const auto card = PaperItem("Card", 90, 0, "CustomDefinedPaperSize1");
    const auto imported = PaperItem("Imported", 120, 0, "");
    // Each expected record differs from what an upkeep without waiting would leave. In the first
    // case it would find no file and make one with PrinterC at 0, whereas the 1 shows that it
    // found the writer's file. In the import case PrinterB occurs only in the writer's record, so
    // its presence proves a read after the save. There the sizes come from the import, both marks
    // rise from 0 to 1, and the count stays at the writer's 2 rather than the imported 5.
    const Case cases[] = {
        {"a new printer while the first sizes are saved", [] {},
         [] { MakeEmptyYamlFile::MakeEmptyUserDefinedSizeYamlFile(LogName::PRINTING, "PrinterC"); },
         SizeFile({card}, {{"PrinterA", 0}}, 2), SizeFile({card}, {{"PrinterA", 0}, {"PrinterC", 1}}, 2)},
        {"a new printer while a size is added",
         [&] {
             WriteSizeFile(SizeFile({}, {{"PrinterA", 0}}, 1));
         },
         [] { MakeEmptyYamlFile::MakeEmptyUserDefinedSizeYamlFile(LogName::PRINTING, "PrinterC"); },
         SizeFile({card}, {{"PrinterA", 0}}, 2), SizeFile({card}, {{"PrinterA", 0}, {"PrinterC", 1}}, 2)},
        {"an import while a printer is added",
         [&] {
             WriteSizeFile(SizeFile({}, {{"PrinterA", 0}}, 1));
             WriteFile(m_folders.Import() / "UserDefinedSizeYamlFile.yml",
                       SerializeYaml(SizeFile({imported}, {}, 5)));
         },
         [&] {
             CheckAndUpdateImportYaml::UpdateUserDefinedSizeYamlFile(LogName::PRINTING, m_folders.Import(),
                                                                     m_folders.Yaml());
         },
         SizeFile({card}, {{"PrinterA", 0}, {"PrinterB", 0}}, 2),
         SizeFile({imported}, {{"PrinterA", 1}, {"PrinterB", 1}}, 2)},
    };
    const std::string path = SizeFilePath().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous round left, as the first case needs to start without a file.
        // Removing a path that doesn't exist just returns false.
        std::filesystem::remove(path);
        c.setUp();
        int held[2];
        // The pipe is the handshake between the processes. Without it the upkeep might take the
        // lock before the child does, and the outcome would hang on timing.
        ASSERT_EQ(::pipe(held), 0);
        const pid_t writer = RunInChildProcess([&] {
            // The order is lock, signal, wait, save. The lock object lives until the lambda
            // returns, so the new content is on disk before another process can get the lock.
            YamlFileUtil::UpdateLock lock(LogName::NOTOUTPUT, path);
            (void)!::write(held[1], "x", 1);
            // Gives the upkeep time to reach the lock while the old content is still on disk. An
            // upkeep that read before locking would pick up that old content and fail the
            // comparison.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, path, c.written);
            return 0;
        });
        char signal = 0;
        // Blocks until the child has the lock. A result other than 1 means that no signal came,
        // and the test stops instead of running the upkeep unguarded.
        ASSERT_EQ(::read(held[0], &signal, 1), 1);
        ::close(held[0]);
        ::close(held[1]);
        c.upkeep();
        // Shows that the child got through its save, so a failed writer is reported as such and
        // not only as a content mismatch below.
        EXPECT_EQ(WaitForChild(writer), 0);
        EXPECT_EQ(ReadRecord<UserDefinedSizeYamlFile>(SizeFilePath()), c.expected);
    }
}

} // namespace
