#include "Platform/Storage/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Platform::Storage {

FileLock::FileLock(const std::filesystem::path& path, Kind kind)
{
    // The lock needs no access to the file's content: a lock file that is
    // there already but cannot be written (a folder the user may read but not
    // change) is locked through a read-only descriptor.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (m_fd < 0) {
        throw std::filesystem::filesystem_error("cannot open the lock file", path,
                                                std::error_code(errno, std::generic_category()));
    }
    int result = 0;
    do {
        result = ::flock(m_fd, kind == Kind::Shared ? LOCK_SH : LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(m_fd);
        throw std::filesystem::filesystem_error("cannot lock the file", path,
                                                std::error_code(error, std::generic_category()));
    }
}

bool FileLock::IsHeld(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    const bool held = result != 0 && errno == EWOULDBLOCK;
    ::close(fd); // releases the probe's own lock, if it got one
    return held;
}

FileLock::~FileLock()
{
    ::close(m_fd);
}

} // namespace Platform::Storage
