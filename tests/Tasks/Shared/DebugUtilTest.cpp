/*
 * Drives the logger through real files: a test writes a switch file of Name=digit lines, builds a
 * DebugUtil on its path, then compares the levels and the contents of the Logs folder with what
 * the switches ask for. The switch file must exist before the logger is built, because
 * construction already writes the start markers. The static helpers for record text, time stamps,
 * thread ids and dump paths are tested without a switch file.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

using Lumetra::Testing::ReadFile;
using Lumetra::Testing::ScopedDataHome;
using Lumetra::Testing::WriteFile;
using Tasks::Shared::DebugUtil;
using Tasks::Shared::LogLevel;
using Tasks::Shared::LogName;

namespace {

// The categories that a switch line can turn on. NOTOUTPUT and _UNEXPECTED are left out because
// they must stay off whatever the file says.
constexpr LogName kSwitchable[] = {
    LogName::PRINTING,       LogName::USERINTERFACE,       LogName::CHANGEPRINTERQUEUE,
    LogName::HELMRICK,       LogName::PRINTATTRIBUTE,      LogName::PRINTDEVICECAPABILITY,
    LogName::PRINTTICKET,    LogName::XPSBEFOREPROCESSING, LogName::XPSAFTERPROCESSING,
    LogName::FILEPRINT,
};

// The record after its time stamp: " [tttt], Function Name = F, log Reason = R".
const std::regex kRecord(R"((\d{2})/(\d{2})/(\d{4}) (\d{2}):(\d{2}):(\d{2}) (\d{3}) \[(\d{4,})\], Function Name = (.*), log Reason = (.*))");

// Splits on CRLF only, so a lone \n stays inside its record and makes a later comparison fail.
// "a\r\nb\r\n" gives {a, b} with no empty tail, because start then equals the size and the loop
// ends. Empty content gives no records.
std::vector<std::string> Records(const std::string& content)
{
    std::vector<std::string> records;
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find("\r\n", start);
        if (end == std::string::npos) {
            records.push_back(content.substr(start));  // an unterminated last line
            break;
        }
        records.push_back(content.substr(start, end - start));
        // Skips both characters of the line end.
        start = end + 2;
    }
    return records;
}

class DebugUtilTest : public ::testing::Test
{
protected:
    // Stores the text byte for byte, so that line ends and a byte-order mark reach the parser as
    // the test spelled them. The returned path goes straight into the DebugUtil constructor.
    std::filesystem::path SwitchFile(const std::string& content)
    {
        const auto path = m_home.LocalFolder() / "LogSetting.txt";
        WriteFile(path, content);
        return path;
    }

    // Being a fixture member, it is built anew for each test and outlives the loggers local to the
    // test body.
    ScopedDataHome m_home;
};

struct SwitchCase
{
    // Raw bytes of the switch file; as a C string it ends at the first NUL.
    const char* content;
    std::set<LogName> on;  // every other category stays off
};

// Names the case by its switch-file text, in characters that stay readable in test names.
void PrintTo(const SwitchCase& c, std::ostream* os)
{
    for (const char* p = c.content; *p != '\0'; ++p) {
        const char ch = *p;
        // Explicit ranges instead of isalnum: the bytes of the byte-order mark may be negative as
        // char, which isalnum does not accept. Keeping = and + separates "Printing=+1" from
        // "Printing=1", while "Printing = 1" becomes "Printing_=_1".
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                           ch == '=' || ch == '+';
        *os << (plain ? ch : '_');
    }
}

// Joins the fixture with the parameter interface, so a TEST_P body can use both SwitchFile and
// GetParam.
class SwitchFileTest : public DebugUtilTest, public ::testing::WithParamInterface<SwitchCase>
{
};

}  // namespace

// Checks each category in both directions, so a line that switches on too much fails as surely as
// one that is ignored.
TEST_P(SwitchFileTest, SwitchesExactlyTheListedCategories)
{
    const SwitchCase& c = GetParam();
    DebugUtil logger(SwitchFile(c.content));
    for (LogName category : kSwitchable) {
        EXPECT_EQ(logger.IsOutputLogFile(category), c.on.count(category) == 1)
            << "category " << static_cast<int>(category) << " for switch file \"" << c.content << "\"";
    }
    // Holds for the "NotOutput=1" row too: that name is no switch.
    EXPECT_FALSE(logger.IsOutputLogFile(LogName::NOTOUTPUT));
    EXPECT_FALSE(logger.IsOutputLogFile(LogName::_UNEXPECTED));
}

// The rows cover one parsing rule each, and the last one mixes \r, \n and \r\n as line ends. A bad
// line is skipped without ending the read: Helmrick still comes on after an unknown name and a
// non-numeric value. In the row with the byte-order mark, the P of Printing ends the hex escape; a
// name starting with A to F would be swallowed by it.
INSTANTIATE_TEST_SUITE_P(
    Lines, SwitchFileTest,
    ::testing::Values(
        SwitchCase{"Printing=1", {LogName::PRINTING}},
        SwitchCase{"Printing=01", {LogName::PRINTING}},
        SwitchCase{"Printing = 1", {}},     // blanks are not trimmed
        SwitchCase{"Printing=1 ", {}},      // nor after the value
        SwitchCase{"printing=1", {}},       // names are case-sensitive
        SwitchCase{"Printing=+1", {}},      // a sign voids the line
        SwitchCase{"Printing=1=1", {}},     // two equals signs
        SwitchCase{"Printing", {}},         // no equals sign
        SwitchCase{"Printing=", {}},        // no value
        SwitchCase{"Printing=2", {}},       // above the highest level reads as 0
        SwitchCase{"Printing=9", {}},
        SwitchCase{"Printing=99999999999999999999", {}},
        SwitchCase{"Printing=1\nPrinting=0", {}},  // a later line wins
        SwitchCase{"Printing=0\r\nPrinting=1", {LogName::PRINTING}},
        SwitchCase{"NotOutput=1", {}},
        SwitchCase{"Unknown=1\nUserInterface=x\nHelmrick=1", {LogName::HELMRICK}},
        SwitchCase{"\xEF\xBB\xBFPrinting=1\r\n", {LogName::PRINTING}},  // a byte-order mark is honoured
        SwitchCase{"Printing=1\rUserInterface=1\nChangePrintQueue=1\r\nHelmrick=1\r\nPrintAttribute=1\n"
                   "PrintDeviceCapability=1\nPrintTicket=1\nXpsBeforeProcessing=1\nXpsAfterProcessing=1\nFilePrint=1\n",
                   {std::begin(kSwitchable), std::end(kSwitchable)}}));

// The list keeps the order in which entries were created, not the order of the enum values: 8
// comes before 7, and 1 is last. With no switch file every level is NONE.
TEST_F(DebugUtilTest, LevelListHasEveryCategoryButUnexpectedInCreationOrder)
{
    DebugUtil logger(m_home.LocalFolder() / "LogSetting.txt");
    std::vector<int> order;
    for (const auto& [category, level] : logger.LogLevelList()) {
        order.push_back(static_cast<int>(category));
        EXPECT_EQ(level, LogLevel::NONE);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 1}));
}

// The switch name can differ from the enumerator: CHANGEPRINTERQUEUE is reached by
// "ChangePrintQueue", while "ChangePrinterQueue" is unknown. Unknown, differently cased and empty
// names all map to _UNEXPECTED rather than throwing.
TEST_F(DebugUtilTest, NameLookupIsExactAgainstTheSwitchNames)
{
    const std::pair<const char*, LogName> cases[] = {
        {"Printing", LogName::PRINTING},
        {"UserInterface", LogName::USERINTERFACE},
        {"ChangePrintQueue", LogName::CHANGEPRINTERQUEUE},
        {"ChangePrinterQueue", LogName::_UNEXPECTED},
        {"Helmrick", LogName::HELMRICK},
        {"PrintAttribute", LogName::PRINTATTRIBUTE},
        {"PrintDeviceCapability", LogName::PRINTDEVICECAPABILITY},
        {"PrintTicket", LogName::PRINTTICKET},
        {"XpsBeforeProcessing", LogName::XPSBEFOREPROCESSING},
        {"XpsAfterProcessing", LogName::XPSAFTERPROCESSING},
        {"FilePrint", LogName::FILEPRINT},
        {"NotOutput", LogName::_UNEXPECTED},
        {"PRINTING", LogName::_UNEXPECTED},
        {"", LogName::_UNEXPECTED},
    };
    for (const auto& [name, category] : cases) {
        EXPECT_EQ(DebugUtil::LogNameStringToEnum(name), category) << name;
    }
}

// The path names a file that was never written. Neither construction nor the write may create even
// the Logs folder.
TEST_F(DebugUtilTest, WithoutSwitchFileNothingIsWritten)
{
    DebugUtil logger(m_home.LocalFolder() / "LogSetting.txt");
    logger.WriteTextLogs(LogName::PRINTING, "Test.Run", "start");
    EXPECT_FALSE(std::filesystem::exists(m_home.LogsFolder()));
}

TEST_F(DebugUtilTest, StartMarkersCreateTheLogThenAppendOnTheNextStart)
{
    const auto switchFile = SwitchFile("Printing=1\r\nChangePrintQueue=1\r\n");
    {
        // The inner scope ends the first logger before the second one opens the same log.
        DebugUtil first(switchFile);
        first.WriteTextLogs(LogName::PRINTING, "PrintSupportWorkflowBackgroundTask.Run", "start");
    }
    // Construction alone adds the "One Flow Log Start" record, because the file now exists.
    DebugUtil second(switchFile);

    const std::string printing = ReadFile(m_home.LogsFolder() / "PrintingLog.txt");
    ASSERT_EQ(printing.substr(0, 3), "\xEF\xBB\xBF");
    // Checked apart, since Records would also accept an unterminated last line. The assertion
    // before it guarantees three bytes, so size() - 2 cannot wrap.
    ASSERT_EQ(printing.substr(printing.size() - 2), "\r\n");
    const auto records = Records(printing.substr(3));
    ASSERT_EQ(records.size(), 3u);
    std::smatch match;
    const std::pair<const char*, const char*> expected[] = {
        {"CreateLogFile", ""},
        {"PrintSupportWorkflowBackgroundTask.Run", "start"},
        {"One Flow Log Start", ""},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        // Groups 1 to 7 are date, time and milliseconds, 8 is the thread id, 9 the function and 10
        // the reason. As the whole record must match, a second byte-order mark at the append point
        // would fail here.
        ASSERT_TRUE(std::regex_match(records[i], match, kRecord)) << records[i];
        EXPECT_EQ(match[9].str(), expected[i].first);
        EXPECT_EQ(match[10].str(), expected[i].second);
        // stoi drops the zero padding, so "0007" compares as 7.
        EXPECT_EQ(std::stoi(match[8].str()), DebugUtil::CurrentThreadId());
    }

    // The other enabled text log got its own markers; disabled ones got nothing.
    const auto queue = Records(ReadFile(m_home.LogsFolder() / "ChangePrintQueueLog.txt").substr(3));
    // Nothing was logged in this category, so only the two markers are there, one from each start.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_NE(queue[0].find("Function Name = CreateLogFile, log Reason = "), std::string::npos);
    EXPECT_NE(queue[1].find("Function Name = One Flow Log Start, log Reason = "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_home.LogsFolder() / "UILog.txt"));
}

TEST_F(DebugUtilTest, DumpSwitchCreatesNoTextFileAndItsPathIsTheLogsFolder)
{
    DebugUtil logger(SwitchFile("PrintTicket=1"));
    EXPECT_TRUE(logger.IsOutputLogFile(LogName::PRINTTICKET));
    logger.WriteTextLogs(LogName::PRINTTICKET, "Test.Run", "dropped");
    // The exists test must come first, because is_empty throws for a missing path.
    EXPECT_TRUE(!std::filesystem::exists(m_home.LogsFolder()) || std::filesystem::is_empty(m_home.LogsFolder()));

    const std::string logs = m_home.LogsFolder().string() + "/";
    // This category has no text file name, so its path stops at the folder and its slash.
    EXPECT_EQ(logger.GetLogFilePath(LogName::PRINTTICKET), logs);
    EXPECT_EQ(logger.GetLogFilePath(LogName::HELMRICK), logs + "Helmrick.txt");
    EXPECT_EQ(logger.GetLogFilePath(LogName::USERINTERFACE), logs + "UILog.txt");
}

TEST_F(DebugUtilTest, LevelsChangedAtRunTimeTakeEffectAndMissingFolderDropsRecords)
{
    DebugUtil logger(m_home.LocalFolder() / "LogSetting.txt");
    // Writes through the returned reference into the logger's own list.
    logger.LogLevelList()[LogName::USERINTERFACE] = LogLevel::EXPORT_LOGFILE;
    ASSERT_TRUE(logger.IsOutputLogFile(LogName::USERINTERFACE));

    // No Logs folder yet: the record is lost, silently.
    EXPECT_NO_THROW(logger.WriteTextLogs(LogName::USERINTERFACE, "Test.Run", "lost"));
    EXPECT_FALSE(std::filesystem::exists(m_home.LogsFolder()));

    std::filesystem::create_directories(m_home.LogsFolder());
    logger.WriteTextLogs(LogName::USERINTERFACE, "Test.Run", "kept");
    const std::string content = ReadFile(m_home.LogsFolder() / "UILog.txt");
    ASSERT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
    const auto records = Records(content.substr(3));
    // A file first created by a write gets the byte-order mark but no CreateLogFile record; that
    // marker belongs to the logger's start.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("], Function Name = Test.Run, log Reason = kept"), std::string::npos);

    // auto makes a copy here, so the change reaches the logger only through SetLogLevelList.
    auto levels = logger.LogLevelList();
    levels[LogName::USERINTERFACE] = LogLevel::NONE;
    logger.SetLogLevelList(levels);
    logger.WriteTextLogs(LogName::USERINTERFACE, "Test.Run", "off");
    EXPECT_EQ(ReadFile(m_home.LogsFolder() / "UILog.txt"), content);
}

// Milliseconds are padded to three digits and the thread id to at least four: 7 becomes 0007,
// while 12345 keeps its five.
TEST(DebugUtilFormatTest, RecordCarriesTimeThreadIdFunctionAndReason)
{
    std::tm time{};
    // tm counts years from 1900 and months from 0, so tm_mon 2 prints as 03.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 15;
    time.tm_min = 4;
    time.tm_sec = 9;
    EXPECT_EQ(DebugUtil::FormatRecord(time, 7, 7, "DebugUtil.WriteXmlLogs", "jobAttributes is null."),
              "03/05/2024 15:04:09 007 [0007], Function Name = DebugUtil.WriteXmlLogs, log Reason = jobAttributes is null.");
    EXPECT_EQ(DebugUtil::FormatRecord(time, 999, 12345, "A.B", ""),
              "03/05/2024 15:04:09 999 [12345], Function Name = A.B, log Reason = ");
    // Skips the 20 characters of "03/05/2024 15:04:09 ".
    EXPECT_EQ(DebugUtil::FormatRecord(time, 0, 1000, "A.B", "end").substr(20), "000 [1000], Function Name = A.B, log Reason = end");
}

// Hours 15 and 3 both give 03, and hours 0 and 12 both give 12, so times twelve hours apart share
// a stamp.
TEST(DebugUtilFormatTest, DumpTimeStampUsesTheTwelveHourClockWithoutMarker)
{
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_min = 4;
    time.tm_sec = 5;
    const std::pair<int, const char*> cases[] = {
        {15, "20241231030405"}, {3, "20241231030405"}, {0, "20241231120405"}, {12, "20241231120405"}, {23, "20241231110405"},
    };
    for (const auto& [hour, expected] : cases) {
        time.tm_hour = hour;
        EXPECT_EQ(DebugUtil::DumpTimeStamp(time), expected) << hour;
    }
}

TEST(DebugUtilFormatTest, GetInstanceHandsOutOneLoggerToEveryThread)
{
    // Sized up front, so each thread writes its own element without a lock and nothing is
    // reallocated.
    std::vector<DebugUtil*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it.
        threads.emplace_back([&seen, i] { seen[i] = &DebugUtil::GetInstance(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (DebugUtil* logger : seen) {
        EXPECT_EQ(logger, &DebugUtil::GetInstance());
    }
}

TEST(DebugUtilFormatTest, EachThreadKeepsItsOwnSmallId)
{
    const int32_t mine = DebugUtil::CurrentThreadId();
    EXPECT_EQ(DebugUtil::CurrentThreadId(), mine);
    int32_t a = 0;
    int32_t b = 0;
    // Joined before the next thread starts, so the test also shows that the id of a finished
    // thread is not handed out again.
    std::thread([&] { a = DebugUtil::CurrentThreadId(); }).join();
    std::thread([&] { b = DebugUtil::CurrentThreadId(); }).join();
    EXPECT_GT(a, 0);
    EXPECT_NE(a, mine);
    EXPECT_NE(b, mine);
    EXPECT_NE(a, b);
}

TEST_F(DebugUtilTest, DumpPathIsTimeStampProcessIdAndNameInTheLogsFolder)
{
    const std::string path = DebugUtil::CreatFilePath(LogName::PRINTTICKET, "PrintTicket_Merged", "xml");
    EXPECT_TRUE(std::filesystem::is_directory(m_home.LogsFolder()));
    const std::string folder = m_home.LogsFolder().string() + "/";
    // Must hold before the substr below, which throws if the path is shorter than the folder.
    ASSERT_EQ(path.substr(0, folder.size()), folder);
    const std::regex name("\\d{14}_" + std::to_string(::getpid()) + "_PrintTicket_Merged\\.xml");
    EXPECT_TRUE(std::regex_match(path.substr(folder.size()), name)) << path;
}
