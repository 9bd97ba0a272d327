#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Text/OrderedMap.h"
#include "Tasks/Shared/LogName.h"

namespace Platform::Ipp {
class IppAttributeMap;
}
namespace Platform::Storage {
class IInputStream;
class IRandomAccessStream;
}

namespace Tasks::Shared {

// The one logger of each process. It writes one-line records to the category
// text logs and, on request, diagnostic dumps (attribute and ticket XML, print
// data, the job's XPS before and after editing) into the folder "Logs" of the
// app's local folder. Which categories are on is read once, from
// "LogSetting.txt" in the local folder, when the logger is made; without that
// file nothing is written at all.
//
// Callers pass a function name made of the class name, a point and the method
// name ("DebugUtil.WriteXmlLogs") and a reason; "start", "end" and reasons
// beginning with "exception:" are the usual ones. Logging never changes what
// the app does: a text record that cannot be written is dropped. Never log a
// secret (the secure-print PIN, passwords).
//
// The logger takes no lock; records are written by whichever thread calls.
class DebugUtil
{
public:
    using LogLevelMap = Platform::Text::OrderedMap<LogName, LogLevel>;

    // The process's logger, made on the first call from "LogSetting.txt" in the
    // local folder.
    static DebugUtil& GetInstance();

    // A logger made from the given switch file: fills the levels (all off), reads
    // the switch file if it exists, and writes the start marker ("CreateLogFile"
    // into a new text log, "One Flow Log Start" into an existing one) of every
    // text category switched on. GetInstance uses it; tests use it directly.
    explicit DebugUtil(const std::filesystem::path& switchFilePath);

    DebugUtil(const DebugUtil&) = delete;
    DebugUtil& operator=(const DebugUtil&) = delete;

    // Level per category, in the order 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 1
    // (category 0 has no level). Changing it at run time creates no files; the
    // text files are created when a record is appended.
    const LogLevelMap& LogLevelList() const { return m_logLevelList; }
    LogLevelMap& LogLevelList() { return m_logLevelList; }
    void SetLogLevelList(LogLevelMap levels) { m_logLevelList = std::move(levels); }

    // True when the category's level is not NONE.
    bool IsOutputLogFile(LogName category) const;

    // Appends one record ("MM/dd/yyyy HH:mm:ss fff [tttt], Function Name = ...,
    // log Reason = ...", CRLF) to the category's text log when the category is
    // on. A new or empty log starts with the UTF-8 byte-order mark. Failures
    // (missing folder, full disk, ...) are swallowed.
    void WriteTextLogs(LogName category, std::string_view functionName, std::string_view reason);

    // The Logs folder followed by the category's file name: the full path of a
    // text log, the Logs folder itself (ending in "/") for a dump category.
    std::string GetLogFilePath(LogName category) const;

    // Attribute dump "<time>_<pid>_<name>.xml" when the category is on, with the
    // values of a job password masked. With no attributes (nullptr) it writes
    // the record "jobAttributes is null." instead.
    void WriteXmlLogs(LogName category, const std::string& name, const Platform::Ipp::IppAttributeMap* attributes);

    // XML text dump "<time>_<pid>_<name>.xml" (re-serialised with indentation)
    // when the category is on, with the PIN and job passwords masked
    // (Platform::MaskSecrets). Parse and write errors reach the caller.
    void WriteXmlLogs(LogName category, const std::string& name, const std::string& xmlText);

    // Print-data dump "<time>_<pid>_PrintData.<extension>" (category FILEPRINT;
    // the caller tests IsOutputLogFile(FILEPRINT) first). Copies the whole data
    // from position 0. Errors reach the caller.
    void WritePdlLogs(Platform::Storage::IRandomAccessStream& data, const std::string& extension);

    // XPS dump. When the category is off, returns `input` itself, unread.
    // Otherwise reads all of `input` (and closes it), writes
    // "<time>_<pid>_ImageBeforeProcessing.xps" (XPSBEFOREPROCESSING) or
    // "<time>_<pid>_ImageAfterProcessing.xps" (any other category) and returns a
    // new stream at position 0 over exactly the bytes written; the job goes on
    // with that stream. Errors reach the caller.
    std::shared_ptr<Platform::Storage::IInputStream> WriteXpsLogs(LogName category,
                                                                  std::shared_ptr<Platform::Storage::IInputStream> input);

    // The path of a new dump file: the category's folder (the Logs folder) +
    // local time "yyyyMMddhhmmss" (12-hour clock, no AM/PM) + "_" + process id +
    // "_" + name + "." + extension. Creates the folder when missing.
    static std::string CreatFilePath(LogName category, const std::string& name, const std::string& extension);

    // Switch-file name to category: exact, case-sensitive; _UNEXPECTED for
    // anything else ("NotOutput" included, which has no switch name).
    static LogName LogNameStringToEnum(std::string_view name);

    // The text log file name of a category ("PrintingLog.txt"); empty for the
    // dump categories and for categories 0 and 1.
    static std::string LogFileName(LogName category);

    // The Logs folder of the app's local folder, ending in "/".
    static std::string LogFolder();

    // The record text without its line break, from its parts: local time,
    // milliseconds, thread id, function name, reason.
    static std::string FormatRecord(const std::tm& localTime, int milliseconds, int32_t threadId,
                                    std::string_view functionName, std::string_view reason);

    // Local time as the dump file names carry it: "yyyyMMddhhmmss", the hour on
    // the 12-hour clock (01 to 12) without an AM/PM marker.
    static std::string DumpTimeStamp(const std::tm& localTime);

    // The calling thread's id as written in the records: a small number given to
    // each thread of the process on its first use, counting from 1.
    static int32_t CurrentThreadId();

private:
    void ReadSwitchFile(const std::filesystem::path& switchFilePath);
    void WriteStartMarkers();
    static std::shared_ptr<Platform::Storage::IInputStream> CreatXpsFile(
        LogName category, std::shared_ptr<Platform::Storage::IInputStream> input);

    LogLevelMap m_logLevelList;
};

}  // namespace Tasks::Shared
