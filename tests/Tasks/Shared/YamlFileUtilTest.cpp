#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Tasks/Shared/ChildProcess.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/FileReplace.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"
#include "common/TestEnvironment.h"

using Lumetra::Testing::ReadFile;
using Lumetra::Testing::RunInChildProcess;
using Lumetra::Testing::WaitForChild;
using Lumetra::Testing::ScopedDataHome;
using Lumetra::Testing::WriteFile;
using namespace Tasks::Shared;

namespace {

using Record = std::pair<std::string, std::string>;  // function name, reason

// Each test gets its own data folder with the UILog switched on, and reads
// back the records the store wrote.
class YamlFileUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& levels = DebugUtil::GetInstance().LogLevelList();
        m_savedLevels = levels;
        levels[LogName::USERINTERFACE] = LogLevel::EXPORT_LOGFILE;
        levels[LogName::PRINTING] = LogLevel::EXPORT_LOGFILE;
        std::filesystem::create_directories(m_home.LogsFolder());
        m_path = YamlFileUtil::GetYamlPath("OfficePrinterPrintSettingYamlFile.yml");
    }
    void TearDown() override { DebugUtil::GetInstance().SetLogLevelList(m_savedLevels); }

    std::vector<Record> Records(const char* logFile = "UILog.txt") const
    {
        std::string content = ReadFile(m_home.LogsFolder() / logFile);
        if (content.rfind("\xEF\xBB\xBF", 0) == 0) {
            content.erase(0, 3);
        }
        std::vector<Record> records;
        size_t start = 0;
        while (start < content.size()) {
            const size_t end = content.find("\r\n", start);
            const std::string line = content.substr(start, end - start);
            const size_t function = line.find("Function Name = ");
            const size_t reason = line.find(", log Reason = ");
            records.emplace_back(line.substr(function + 16, reason - function - 16), line.substr(reason + 15));
            start = end + 2;
        }
        return records;
    }

    void ClearLog(const char* logFile = "UILog.txt") const { std::filesystem::remove(m_home.LogsFolder() / logFile); }

    static PrintSettingYamlFile SampleRecord()
    {
        PrintSettingYamlFile record;
        record.ModelFlag = 1;
        record.PrinterName = "Office Printer";
        record.PrintSetting.emplace();
        (*record.PrintSetting)["JobTonerSaveMode"] = "On";
        return record;
    }

    ScopedDataHome m_home;
    DebugUtil::LogLevelMap m_savedLevels;
    std::string m_path;
};

constexpr const char* kRead = "YamlFileUtil.GetYamlContentFromPath";
constexpr const char* kSave = "YamlFileUtil.SaveYamlContentFromPath";
constexpr const char* kDelete = "YamlFileUtil.DeleteYamlFromPath";
constexpr const char* kName = "OfficePrinterPrintSettingYamlFile.yml";

std::string N(const char* suffix)
{
    return std::string(kName) + suffix;
}

}  // namespace

TEST_F(YamlFileUtilTest, PathIsInTheYamlFolderAndOutsideNamesAreRefused)
{
    EXPECT_EQ(m_path, (m_home.LocalFolder() / "yaml" / kName).string());
    EXPECT_TRUE(std::filesystem::is_directory(m_home.LocalFolder() / "yaml"));
    for (const char* bad : {"../LogSetting.txt", "/etc/passwd", "..", "", "a/b.yml"}) {
        EXPECT_THROW(YamlFileUtil::GetYamlPath(bad), std::invalid_argument) << bad;
    }
}

TEST_F(YamlFileUtilTest, MissingFileReadsAsNothingWithStartAndEmptyRecords)
{
    EXPECT_FALSE(YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::PRINTING, m_path).has_value());
    EXPECT_EQ(Records("PrintingLog.txt"), (std::vector<Record>{{kRead, N(" start")}, {kRead, N(" empty")}}));
    EXPECT_EQ(YamlFileUtil::GetYamlContentFromPath(LogName::PRINTING, m_path), "");
}

TEST_F(YamlFileUtilTest, UnreadableFilesReadAsNothingAndStayUnchanged)
{
    struct Case
    {
        std::string content;
        const char* errorPart;  // nullptr: no exception record
    };
    const Case cases[] = {
        {"", nullptr},                                  // empty file
        {"\xEF\xBB\xBF", nullptr},                      // only a byte-order mark
        {"ModelFlag: 1\nColour: red\n", "'Colour'"},    // key the record does not have
        {"ModelFlag: one\n", "ModelFlag"},              // wrong type
        {"PrintSetting: [On]\n", "PrintSetting"},       // a list where a map belongs
        {"ModelFlag: [1\n", "yaml-cpp"},                // syntax error
        {"just a sentence\n", "PrintSettingYamlFile"},  // not a mapping
    };
    for (const auto& c : cases) {
        WriteFile(m_path, c.content);
        ClearLog();
        EXPECT_FALSE(YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::USERINTERFACE, m_path))
            << c.content;
        const auto records = Records();
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[0], (Record{kRead, N(" start")}));
        EXPECT_EQ(records[1], (Record{kRead, N(" end")}));
        if (c.errorPart == nullptr) {
            EXPECT_EQ(records.size(), 2u) << c.content;
        } else {
            ASSERT_EQ(records.size(), 3u) << c.content;
            EXPECT_EQ(records[2].first, kRead);
            EXPECT_EQ(records[2].second.rfind(N("exception:"), 0), 0u) << records[2].second;
            EXPECT_NE(records[2].second.find(c.errorPart), std::string::npos) << records[2].second;
        }
        EXPECT_EQ(ReadFile(m_path), c.content);
    }
}

TEST_F(YamlFileUtilTest, WrittenRecordReadsBackEqualAndReplacesTheWholeFile)
{
    // A longer old file with keys the new record does not write.
    WriteFile(m_path, "ModelFlag: 9\nPrinterName: An old and much longer printer name than before\n"
                      "IsFirstSetting: true\nPrintSetting:\n  A: B\n  C: D\n  E: F\n");
    const PrintSettingYamlFile record = SampleRecord();
    YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, m_path, record);

    EXPECT_EQ(ReadFile(m_path), SerializeYaml(record));
    const auto back = YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::USERINTERFACE, m_path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
    EXPECT_EQ(Records()[0], (Record{kSave, N(" start")}));
    EXPECT_EQ(Records()[1], (Record{kSave, N(" end")}));

    // Nothing but the file itself is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_home.LocalFolder() / "yaml")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{kName});
}

TEST_F(YamlFileUtilTest, TextIsWrittenAsGivenAndReadWithItsByteOrderMark)
{
    const std::string text = "PrinterName: \"\xE3\x83\x97\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xBF\"\n";
    YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, m_path, text);
    EXPECT_EQ(ReadFile(m_path), text);  // no byte-order mark added

    WriteFile(m_path, "\xEF\xBB\xBF" + text);
    EXPECT_EQ(YamlFileUtil::GetYamlContentFromPath(LogName::USERINTERFACE, m_path), text);
    WriteFile(m_path, std::string("\xFF\xFEM\0" "o\0d\0e\0l\0F\0l\0a\0g\0:\0 \0" "2\0", 26));
    const auto record = YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::USERINTERFACE, m_path);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->ModelFlag, 2);
}

// A save that would not change the file leaves it alone (no new file, no
// flush to disk): the extension task saves the same record on every event. A
// file whose bytes differ, a byte-order mark or a longer tail included, is
// replaced.
TEST_F(YamlFileUtilTest, ASaveOfTheSameBytesLeavesTheFileAlone)
{
    const std::string text = SerializeYaml(SampleRecord());
    const auto inodeOf = [this] {
        struct stat status {};
        EXPECT_EQ(::stat(m_path.c_str(), &status), 0);
        return status.st_ino;
    };
    WriteFile(m_path, text);
    const auto before = inodeOf();
    YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, m_path, SampleRecord());
    EXPECT_EQ(inodeOf(), before);
    EXPECT_EQ(ReadFile(m_path), text);
    EXPECT_EQ(Records(), (std::vector<Record>{{kSave, N(" start")}, {kSave, N(" end")}}));

    for (const std::string old : {"\xEF\xBB\xBF" + text, text + "\n", text.substr(0, text.size() - 1) + "X"}) {
        WriteFile(m_path, old);
        const auto replaced = inodeOf();
        YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, m_path, text);
        EXPECT_NE(inodeOf(), replaced);
        EXPECT_EQ(ReadFile(m_path), text);
    }
}

// What a file gives must be writable again: a file edited by hand or brought
// in by an import may hold bytes that are not UTF-8 or a lone carriage return,
// and the settings read from it are saved back after the user's change.
TEST_F(YamlFileUtilTest, WhatAFileGivesIsSavedAndReadBackEqual)
{
    for (const std::string text : {std::string("PrinterName: Office\xDD\n"), std::string("PrinterName: \r"),
                                   std::string("PrinterName: \"tail\r\"\n"),
                                   // A noncharacter (U+3FFFF) in a text that must be quoted.
                                   std::string("PrinterName: \"a\\x16\xF0\xBF\xBF\xBF\"\n"),
                                   std::string("PrintSetting:\n  \"k\\x16\xEF\xB7\x90\": \"\xEF\xBF\xBE\"\n"),
                                   // The escapes of U+0085 and U+00A0.
                                   std::string("PrinterName: \"a\\Nb\\_c\"\n")}) {
        WriteFile(m_path, text);
        const auto record = YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::USERINTERFACE, m_path);
        ASSERT_TRUE(record.has_value()) << text;
        ASSERT_NO_THROW(YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, m_path, *record)) << text;
        const auto back = YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::USERINTERFACE, m_path);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, *record) << text;
    }
    EXPECT_EQ(YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::USERINTERFACE, m_path)->PrinterName,
              "a\xC2\x85" "b\xC2\xA0" "c");
}

// A failed write must leave the old file whole: the store never deletes the
// file before the new content is safely on disk.
TEST_F(YamlFileUtilTest, FailedWriteLeavesTheOldFileIntact)
{
    const PrintSettingYamlFile oldRecord = SampleRecord();
    YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, m_path, oldRecord);
    const std::string oldText = ReadFile(m_path);

    // Block the temporary file: a folder in its place makes the write fail, even as root.
    const auto temporary = TemporaryPathFor(m_path);
    std::filesystem::create_directory(temporary);
    ClearLog();
    PrintSettingYamlFile newRecord;
    newRecord.PrinterName = "New";
    EXPECT_THROW(YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, m_path, newRecord),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(ReadFile(m_path), oldText);
    EXPECT_EQ(Records(), (std::vector<Record>{{kSave, N(" start")}}));  // no " end" after a failure
    const auto stillThere = YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::USERINTERFACE, m_path);
    ASSERT_TRUE(stillThere.has_value());
    EXPECT_EQ(*stillThere, oldRecord);

    // Once the obstacle is gone the same write goes through.
    std::filesystem::remove(temporary);
    YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, m_path, newRecord);
    EXPECT_EQ(YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::USERINTERFACE, m_path), newRecord);
}

TEST_F(YamlFileUtilTest, ReadersNeverSeeAHalfWrittenFile)
{
    PrintSettingYamlFile small = SampleRecord();
    PrintSettingYamlFile large = SampleRecord();
    for (int i = 0; i < 200; ++i) {
        (*large.PrintSetting)["Feature" + std::to_string(i)] = "Option" + std::to_string(i);
    }
    YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, m_path, small);

    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread writer([&] {
        for (int i = 0; i < 100; ++i) {
            YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, m_path, i % 2 == 0 ? large : small);
        }
        done = true;
    });
    while (!done) {
        const auto read = YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::NOTOUTPUT, m_path);
        if (!read || (*read != small && *read != large)) {
            ++bad;
        }
    }
    writer.join();
    EXPECT_EQ(bad.load(), 0);
}

// The settings window and the tasks change the user-defined sizes at the same
// time, each reading the file, adding to it and writing it back. An update
// lock holds the file across processes, so no process writes over an entry it
// has not read.
TEST_F(YamlFileUtilTest, UpdatesFromSeveralProcessesKeepEveryEntry)
{
    constexpr int kProcesses = 4;
    constexpr int kEntriesEach = 50;
    const std::string path = YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml");
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        children.push_back(RunInChildProcess([&] {
            for (int entry = 0; entry < kEntriesEach; ++entry) {
                YamlFileUtil::UpdateLock lock(LogName::NOTOUTPUT, path);
                auto file = YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(LogName::NOTOUTPUT, path)
                                .value_or(UserDefinedSizeYamlFile{});
                file.UpdatePrint = file.UpdatePrint.value_or(YamlIntegerMap{});
                (*file.UpdatePrint)["Printer " + std::to_string(process) + "-" + std::to_string(entry)] = 1;
                YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, path, file);
            }
            return 0;
        }));
    }
    for (const pid_t child : children) {
        EXPECT_EQ(WaitForChild(child), 0);
    }

    const auto file = YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(LogName::NOTOUTPUT, path);
    ASSERT_TRUE(file && file->UpdatePrint);
    EXPECT_EQ(file->UpdatePrint->size(), static_cast<size_t>(kProcesses * kEntriesEach));
}

// Within one process the same lock serialises threads, and the thread that
// holds a file may take it again.
TEST_F(YamlFileUtilTest, UpdatesFromSeveralThreadsKeepEveryEntryAndNest)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int entry = 0; entry < 25; ++entry) {
                YamlFileUtil::UpdateLock lock(LogName::NOTOUTPUT, m_path);
                YamlFileUtil::UpdateLock nested(LogName::NOTOUTPUT, m_path);
                auto file = YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::NOTOUTPUT, m_path)
                                .value_or(PrintSettingYamlFile{});
                file.PrintSetting = file.PrintSetting.value_or(YamlStringMap{});
                (*file.PrintSetting)[std::to_string(t) + "-" + std::to_string(entry)] = "On";
                YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, m_path, file);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto file = YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::NOTOUTPUT, m_path);
    ASSERT_TRUE(file && file->PrintSetting);
    EXPECT_EQ(file->PrintSetting->size(), 100u);
}

namespace {

// Root writes into any folder whatever its mode; a child that must meet a
// read-only folder continues as the user nobody when it runs as root.
void GiveUpRootRights()
{
    constexpr gid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        throw std::runtime_error("cannot give up root's rights");
    }
}

// Makes folders read-only (r-x for everyone) while it lives.
class ReadOnlyFolders
{
public:
    explicit ReadOnlyFolders(std::vector<std::filesystem::path> folders) : m_folders(std::move(folders))
    {
        for (const auto& folder : m_folders) {
            std::filesystem::permissions(folder, std::filesystem::perms(0555));
        }
    }
    ~ReadOnlyFolders()
    {
        for (const auto& folder : m_folders) {
            std::filesystem::permissions(folder, std::filesystem::perms(0755));
        }
    }

private:
    std::vector<std::filesystem::path> m_folders;
};

}  // namespace

// An installation may give the app a data folder it cannot write (a read-only
// home or a copied profile): every read still reads, also under an update
// lock whose lock file cannot be created; only a write fails.
TEST_F(YamlFileUtilTest, ReadsWorkInAReadOnlyDataFolder)
{
    const PrintSettingYamlFile record = SampleRecord();
    YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, m_path, record);
    const std::string text = ReadFile(m_path);
    std::filesystem::permissions(Lumetra::Testing::DataHome(), std::filesystem::perms(0755));  // nobody may enter
    const auto yamlFolder = m_home.LocalFolder() / "yaml";
    {
        ReadOnlyFolders readOnly({m_home.LocalFolder(), yamlFolder});
        const pid_t child = RunInChildProcess([&] {
            GiveUpRootRights();
            if (YamlFileUtil::GetYamlPath(kName) != m_path ||
                YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::NOTOUTPUT, m_path) != record) {
                return 1;
            }
            YamlFileUtil::UpdateLock lock(LogName::NOTOUTPUT, m_path);
            if (YamlFileUtil::GetYamlContentFromPath<PrintSettingYamlFile>(LogName::NOTOUTPUT, m_path) != record) {
                return 2;
            }
            try {
                YamlFileUtil::SaveYamlContentFromPath(LogName::NOTOUTPUT, m_path, PrintSettingYamlFile{});
                return 3;
            } catch (const std::filesystem::filesystem_error&) {
            }
            return 0;
        });
        EXPECT_EQ(WaitForChild(child), 0);
    }
    EXPECT_EQ(ReadFile(m_path), text);

    // Without a "yaml" folder, which cannot be made: the file reads as no record.
    std::filesystem::remove_all(yamlFolder);
    {
        ReadOnlyFolders readOnly({m_home.LocalFolder()});
        const pid_t child = RunInChildProcess([&] {
            GiveUpRootRights();
            const std::string path = YamlFileUtil::GetYamlPath("UserDefinedSizeYamlFile.yml");
            YamlFileUtil::UpdateLock lock(LogName::NOTOUTPUT, path);
            if (YamlFileUtil::GetYamlContentFromPath<UserDefinedSizeYamlFile>(LogName::NOTOUTPUT, path) ||
                !YamlFileUtil::GetYamlContentFromPath(LogName::NOTOUTPUT, path).empty()) {
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(WaitForChild(child), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(yamlFolder));
}

TEST_F(YamlFileUtilTest, LocksArePerExactPathString)
{
    EXPECT_EQ(&YamlFileUtil::GetFileLock(m_path), &YamlFileUtil::GetFileLock(m_path));
    EXPECT_NE(&YamlFileUtil::GetFileLock("/data/yaml/A.yml"), &YamlFileUtil::GetFileLock("/data/yaml/a.yml"));
}

TEST_F(YamlFileUtilTest, DeleteLogsUnderUserInterfaceAndIgnoresAMissingFile)
{
    YamlFileUtil::DeleteYamlFromPath(m_path);
    EXPECT_EQ(Records(), (std::vector<Record>{{kDelete, N(" start")}, {kDelete, N(" end")}}));

    YamlFileUtil::SaveYamlContentFromPath(LogName::PRINTING, m_path, SampleRecord());
    YamlFileUtil::DeleteYamlFromPath(m_path);
    EXPECT_FALSE(std::filesystem::exists(m_path));
    EXPECT_EQ(Records().size(), 4u);
}
