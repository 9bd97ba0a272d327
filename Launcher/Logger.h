#pragma once

// The Launcher's log: lines appended to the file the caller names, each
// stamped with the local time, in UTF-8 with a line feed only. A Logger whose
// file is not open writes nothing, so a run without a log runs exactly as one
// with it.

#include <string>
#include <string_view>

namespace Launcher {

class Logger
{
  public:
    Logger() = default;
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Opens the file for appending, creating it when it is missing. The file
    // is kept only when it is a regular file, not a link, and no other run
    // writes it (it is locked for the whole run); otherwise the run goes on
    // without a log.
    void Open(const std::string& path);
    void Close();

    void WriteLine(std::string_view text);
    // An error line: "!!! " before the text.
    void WriteError(std::string_view text);
    // Label and value; nothing at all when the value is not UTF-8 text.
    void WriteValue(std::string_view label, std::string_view value);
    void WriteErrorValue(std::string_view label, std::string_view value);

    // The stamp that begins every line: local time as
    // "month/day/year hour:minute:second milliseconds, ".
    static std::string TimeStamp();

  private:
    void Write(std::string_view text);

    int m_fd = -1;
};

} // namespace Launcher
