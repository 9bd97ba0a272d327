#include "Launcher/Logger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "Platform/Text/TextEncoding.h"

namespace Launcher {

Logger::~Logger()
{
    Close();
}

void Logger::Open(const std::string& path)
{
    Close();
    // O_NOFOLLOW: a link put in the log's place is not written through.
    // O_NONBLOCK: a FIFO there does not hold the run up (it is refused below).
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

void Logger::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::string Logger::TimeStamp()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d %03d, ", local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(now.tv_nsec / 1000000));
    return buffer;
}

void Logger::WriteLine(std::string_view text)
{
    Write(text);
}

void Logger::WriteError(std::string_view text)
{
    Write("!!! " + std::string(text));
}

void Logger::WriteValue(std::string_view label, std::string_view value)
{
    if (Platform::Text::IsWellFormedUtf8(value)) {
        Write(std::string(label) + std::string(value));
    }
}

void Logger::WriteErrorValue(std::string_view label, std::string_view value)
{
    if (Platform::Text::IsWellFormedUtf8(value)) {
        WriteError(std::string(label) + std::string(value));
    }
}

// One line, given to the system in one write.
void Logger::Write(std::string_view text)
{
    if (m_fd < 0) {
        return;
    }
    const std::string line = TimeStamp() + std::string(text) + "\n";
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t count = ::write(m_fd, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return; // a full disk loses the line, not the run
        }
        written += static_cast<std::size_t>(count);
    }
}

} // namespace Launcher
