#include "Platform/Process/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "Platform/Storage/AppData.h"

namespace Platform::Process {

namespace {

constexpr const char* MutexFolderName = "lumetra-mutex";
constexpr const char* LockSuffix = ".lock";

class Descriptor
{
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

const char* RuntimeVariable()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' ? runtime : nullptr;
}

std::filesystem::path FallbackRuntimeFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    const std::filesystem::path base = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    return base / ("lumetra-" + std::to_string(::getuid()));
}

// The runtime folder, opened. The session's runtime folder is the user's own;
// the fall-back one lies in a folder everyone may write, so it counts only when
// it is a real folder of this user that nobody else may enter (someone else
// could have put it, or a link, there first).
int OpenRuntimeFolder()
{
    if (const char* runtime = RuntimeVariable()) {
        return ::open(runtime, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    const int fd = ::open(FallbackRuntimeFolder().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info = {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || info.st_uid != ::getuid() || (info.st_mode & 0077) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::filesystem::path NamedMutexFolder()
{
    const char* runtime = RuntimeVariable();
    return (runtime != nullptr ? std::filesystem::path(runtime) : FallbackRuntimeFolder()) / MutexFolderName;
}

std::filesystem::path NamedMutexFile(std::string_view name)
{
    const std::string safe = Storage::FileNameSafe(name);
    if (safe.empty()) {
        return {};
    }
    return NamedMutexFolder() / (safe + LockSuffix);
}

bool NamedMutexExists(std::string_view name)
{
    const std::string safe = Storage::FileNameSafe(name);
    if (safe.empty()) {
        return false;
    }
    const Descriptor runtime(OpenRuntimeFolder());
    if (runtime.Get() < 0) {
        return false;
    }
    const Descriptor folder(
        ::openat(runtime.Get(), MutexFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) {
        return false;
    }
    // Read-only and non-blocking: a FIFO put in the file's place neither
    // blocks the probe nor counts.
    const Descriptor file(::openat(folder.Get(), (safe + LockSuffix).c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info = {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    int result = 0;
    do {
        result = ::flock(file.Get(), LOCK_SH | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // Granted means nobody holds it; closing the file releases the probe's lock.
    return result != 0 && errno == EWOULDBLOCK;
}

} // namespace Platform::Process
