/*
 * Writes text logs by category and builds paths for dump files. GetInstance creates the one shared
 * logger on first use; its constructor sets every level to off, reads the switch file and then
 * writes a start marker to each text log that is on. After that WriteTextLogs checks the
 * category's level, formats a record and appends it to the category's file. Errors while reading
 * switches or writing records are swallowed, so logging cannot stop the caller, whereas the two
 * path methods let exceptions through.
 */
#include "Tasks/Shared/DebugUtil.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "Platform/Storage/AppData.h"
#include "Platform/Text/TextEncoding.h"

namespace Tasks::Shared {
namespace {

// The highest level a switch-file line may set; anything above reads as 0.
constexpr int32_t s_maxDebugLevel = 1;

// Links a category to its switch name and its log file. An empty FileName is what makes
// WriteTextLogs and WriteStartMarkers pass over the dump switches.
struct CategoryInfo
{
    LogName Category;
    std::string_view SwitchName;  // the name in "LogSetting.txt"
    std::string_view FileName;    // the text log; empty for the dump switches
};

// The switchable categories in the order of their file-name list (2 ... 11).
constexpr std::array<CategoryInfo, 10> s_categories{{
    {LogName::PRINTING, "Printing", "PrintingLog.txt"},
    {LogName::USERINTERFACE, "UserInterface", "UILog.txt"},
    {LogName::CHANGEPRINTERQUEUE, "ChangePrintQueue", "ChangePrintQueueLog.txt"},
    {LogName::HELMRICK, "Helmrick", "Helmrick.txt"},
    {LogName::PRINTATTRIBUTE, "PrintAttribute", ""},
    {LogName::PRINTDEVICECAPABILITY, "PrintDeviceCapability", ""},
    {LogName::PRINTTICKET, "PrintTicket", ""},
    {LogName::XPSBEFOREPROCESSING, "XpsBeforeProcessing", ""},
    {LogName::XPSAFTERPROCESSING, "XpsAfterProcessing", ""},
    {LogName::FILEPRINT, "FilePrint", ""},
}};

// The order of the level list, which is also the order in which the text logs
// get their start marker.
constexpr std::array<LogName, 11> s_levelOrder{
    LogName::PRINTING,       LogName::USERINTERFACE,         LogName::CHANGEPRINTERQUEUE,
    LogName::HELMRICK,       LogName::PRINTATTRIBUTE,        LogName::PRINTTICKET,
    LogName::PRINTDEVICECAPABILITY, LogName::XPSBEFOREPROCESSING, LogName::XPSAFTERPROCESSING,
    LogName::FILEPRINT,      LogName::NOTOUTPUT,
};

// The pieces are views into the given text, which must outlive them. A break at the very end adds
// no empty last line, while text after the last break is kept as a line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // Line breaks as a text reader knows them: CR LF, LF or CR alone.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            // Skips the LF of a CR LF pair, which would otherwise count as a second break and give
            // an extra empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// The level a switch-file value sets, or nothing when the line is void. A value
// that is not all digits (signs and blanks included) or empty is void; digits
// beyond the accepted range, however many, read as 0.
std::optional<LogLevel> ParseLevel(std::string_view value)
{
    if (value.empty()) {
        return std::nullopt;
    }
    int64_t number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // The cap keeps the sum from overflowing however many digits follow, since ten times 2^40
        // plus 9 still fits 64 bits. The loop goes on after the cap is reached, because a later
        // character that is no digit must still make the line void.
        number = std::min<int64_t>(number * 10 + (c - '0'), int64_t{1} << 40);
    }
    if (number < 0 || number > s_maxDebugLevel) {
        // "2" therefore sets level 0, which switches off a category that an earlier line switched
        // on, while a void value such as "1x" leaves the earlier level alone.
        number = 0;
    }
    return static_cast<LogLevel>(number);
}

// Takes both results from a single clock reading, so the milliseconds belong to the second shown.
// They are cut, not rounded, and stay within 0 to 999.
void LocalNow(std::tm& localTime, int& milliseconds)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &localTime);
    milliseconds = static_cast<int>(now.tv_nsec / 1000000);
}

// Repeats until all bytes are out, because write may accept only a part of them. An interrupted
// call is tried again; another error ends the loop with false, and the part already written stays
// in the file.
bool WriteAll(int fd, const std::string& data)
{
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

DebugUtil& DebugUtil::GetInstance()
{
    // A function-local static is initialised once, even when several threads arrive together. The
    // constructor must not call GetInstance, directly or through other code, as that would enter
    // the same initialisation again.
    static DebugUtil instance([] {
        try {
            return Platform::Storage::AppData::LocalFolder() / "LogSetting.txt";
        } catch (const std::exception&) {
            return std::filesystem::path();  // no data folder: nothing is switched on
        }
    }());
    return instance;
}

// The three steps depend on their order: the defaults must be in place before the file overrides
// them, and the markers are written only for levels already read.
DebugUtil::DebugUtil(const std::filesystem::path& switchFilePath)
{
    for (LogName category : s_levelOrder) {
        m_logLevelList.insert({category, LogLevel::NONE});
    }
    ReadSwitchFile(switchFilePath);
    WriteStartMarkers();
}

void DebugUtil::ReadSwitchFile(const std::filesystem::path& switchFilePath)
{
    try {
        std::error_code ec;
        // With no path or no regular file there, the levels stay as the constructor set them.
        if (switchFilePath.empty() || !std::filesystem::is_regular_file(switchFilePath, ec)) {
            return;
        }
        std::ifstream in(switchFilePath, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string text = Platform::Text::DecodeTextFile(bytes);
        for (std::string_view line : SplitLines(text)) {
            const size_t equals = line.find('=');
            // "Printing=1" passes; "Printing" and "Printing=1=2" are skipped.
            if (equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos) {
                continue;  // not exactly two pieces
            }
            // The name must match exactly, including case: "Printing =1" has a blank before the
            // sign and is not recognised.
            const LogName category = LogNameStringToEnum(line.substr(0, equals));
            if (category == LogName::_UNEXPECTED || category == LogName::NOTOUTPUT) {
                continue;
            }
            if (const auto level = ParseLevel(line.substr(equals + 1))) {
                // When a category appears on several lines, the last valid one counts.
                m_logLevelList.insert_or_assign(category, *level);
            }
        }
    } catch (...) {
        // An unreadable switch file leaves logging off; the logger must come up.
    }
}

// Marks where a new run begins in each text log that is on, and tells a newly created file from
// one that already existed.
void DebugUtil::WriteStartMarkers()
{
    for (const auto& [category, level] : m_logLevelList) {
        const std::string fileName = LogFileName(category);
        if (level == LogLevel::NONE || fileName.empty()) {
            continue;
        }
        bool created = false;
        try {
            std::error_code ec;
            // WriteTextLogs creates no folder, so without this step its open would fail in a fresh
            // data folder and the record would be lost.
            std::filesystem::create_directories(LogFolder(), ec);
            const std::string path = LogFolder() + fileName;
            // O_EXCL makes open fail if the file exists, so of several processes starting together
            // only one sees itself as the creator. The file is closed empty, which lets
            // WriteTextLogs put the byte order mark in front of the first record.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                created = true;
            }
        } catch (...) {
            created = false;
        }
        WriteTextLogs(category, created ? "CreateLogFile" : "One Flow Log Start", "");
    }
}

bool DebugUtil::IsOutputLogFile(LogName category) const
{
    const auto it = m_logLevelList.find(category);
    return it != m_logLevelList.end() && it->second != LogLevel::NONE;
}

// Opens and closes the file for each record, so no descriptor stays open between calls. The level
// is checked first, which keeps a call for a switched-off category cheap.
void DebugUtil::WriteTextLogs(LogName category, std::string_view functionName, std::string_view reason)
{
    if (!IsOutputLogFile(category)) {
        return;
    }
    try {
        const std::string fileName = LogFileName(category);
        if (fileName.empty()) {
            return;  // a dump switch has no text log
        }
        std::tm localTime{};
        int milliseconds = 0;
        LocalNow(localTime, milliseconds);
        std::string record = FormatRecord(localTime, milliseconds, CurrentThreadId(), functionName, reason);
        record += "\r\n";

        const std::string path = LogFolder() + fileName;
        // O_APPEND moves each write to the current end of the file, so records from other threads
        // or processes are not overwritten.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            return;
        }
        struct stat info {};
        // An empty file gets the byte order mark ahead of its first record. If the size cannot be
        // read, the record goes out without it.
        if (::fstat(fd, &info) == 0 && info.st_size == 0) {
            record.insert(0, Platform::Text::Utf8ByteOrderMark);
        }
        WriteAll(fd, record);
        ::close(fd);
    } catch (...) {
        // A lost record never reaches the caller.
    }
}

// Builds the path only: it neither checks the level nor creates anything. For a category without a
// text log the result is the log folder with its closing slash.
std::string DebugUtil::GetLogFilePath(LogName category) const
{
    return LogFolder() + LogFileName(category);
}

std::string DebugUtil::CreatFilePath(LogName category, const std::string& name, const std::string& extension)
{
    const std::string folder = LogFolder() + LogFileName(category);
    // Unlike the text log methods, this throws when the folder cannot be created, so the caller
    // has to be ready for an exception.
    std::filesystem::create_directories(folder);
    std::tm localTime{};
    int milliseconds = 0;
    LocalNow(localTime, milliseconds);
    // The process id keeps the names of two processes apart. Within one process, two calls with
    // the same name and extension in the same second give the same path.
    return folder + DumpTimeStamp(localTime) + "_" + std::to_string(::getpid()) + "_" + name + "." + extension;
}

LogName DebugUtil::LogNameStringToEnum(std::string_view name)
{
    for (const auto& info : s_categories) {
        if (info.SwitchName == name) {
            return info.Category;
        }
    }
    return LogName::_UNEXPECTED;
}

// Gives an empty string both for a dump switch and for a category outside the table; callers take
// either as having no text log.
std::string DebugUtil::LogFileName(LogName category)
{
    for (const auto& info : s_categories) {
        if (info.Category == category) {
            return std::string(info.FileName);
        }
    }
    return {};
}

std::string DebugUtil::LogFolder()
{
    return (Platform::Storage::AppData::LocalFolder() / "Logs").string() + "/";
}

std::string DebugUtil::FormatRecord(const std::tm& localTime, int milliseconds, int32_t threadId,
                                    std::string_view functionName, std::string_view reason)
{
    char stamp[64];
    // tm counts months from 0 and years from 1900, hence the two additions. Only the fixed-width
    // part goes through the buffer; function name and reason are appended to the string
    // afterwards, so their length is not limited by it.
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d:%02d %03d [%04d", localTime.tm_mon + 1,
                  localTime.tm_mday, localTime.tm_year + 1900, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec, milliseconds, static_cast<int>(threadId));
    std::string record(stamp);
    record += "], Function Name = ";
    record += functionName;
    record += ", log Reason = ";
    record += reason;
    return record;
}

std::string DebugUtil::DumpTimeStamp(const std::tm& localTime)
{
    // Converts to a 12-hour clock, where the remainder 0 must become 12: hour 0 gives 12, hour 15
    // gives 03.
    const int hour12 = localTime.tm_hour % 12 == 0 ? 12 : localTime.tm_hour % 12;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", localTime.tm_year + 1900, localTime.tm_mon + 1,
                  localTime.tm_mday, hour12, localTime.tm_min, localTime.tm_sec);
    return stamp;
}

int32_t DebugUtil::CurrentThreadId()
{
    static std::atomic<int32_t> s_nextId{0};
    // Numbers threads in the order of their first call, starting at 1. The value is fixed for the
    // life of the thread and is not the system's thread id; a different process starts again at 1.
    thread_local const int32_t id = ++s_nextId;
    return id;
}

}  // namespace Tasks::Shared
