#include "Platform/Storage/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Platform::Storage {

FileLock::FileLock(const std::filesystem::path& path, Kind kind)
{
    // A shared holder only needs to read the file, so a lock file it cannot
    // write (a store the user may read but not change) still serves it.
    const int access = kind == Kind::Shared ? O_RDONLY : O_RDWR;
    m_fd = ::open(path.c_str(), access | O_CREAT | O_CLOEXEC, 0644);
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

FileLock::~FileLock()
{
    ::close(m_fd);
}

} // namespace Platform::Storage
