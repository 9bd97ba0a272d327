/*
 * Replaces the content of one or more files by writing temporary files beside them and renaming
 * these over the targets. ReplaceFilesContent runs in three rounds, write, flush and rename, so a
 * failure before the last round leaves the targets as they were. A Replacement owns one temporary
 * file and its descriptor and cleans up both when an exception ends the work.
 * RemoveAbandonedTemporaries deletes what a process that has ended left behind, and relies on the
 * name pattern made by TemporaryPathFor.
 */
#include "Tasks/Shared/FileReplace.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <memory>
#include <utility>

#include "Platform/Storage/FileFlush.h"

namespace Tasks::Shared {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error)
{
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

}  // namespace

// The file stays in the target's folder, since rename cannot cross file systems. For "a.txt",
// process 12 and thread 34 the name is ".a.txt.12.34.tmp". One thread gets the same name for the
// same path each time, so the paths in one call must differ.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path)
{
    return path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                                 std::to_string(::gettid()) + ".tmp");
}

std::vector<std::filesystem::path> RemoveAbandonedTemporaries(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> removed;
    std::error_code error;
    // A folder that cannot be opened gives an empty result instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // ".<file name>.<process id>.<thread id>.tmp"
        const std::string name = entry.path().filename().string();
        if (name.size() < 6 || name.front() != '.' || !name.ends_with(".tmp")) {
            continue;
        }
        const std::string stem = name.substr(0, name.size() - 4);
        const std::size_t threadDot = stem.rfind('.');
        // Without the test for 0, threadDot - 1 would wrap around and search the whole text. For
        // ".a.12.34" the dots are found at 5 and 2.
        const std::size_t processDot = threadDot == 0 ? std::string::npos : stem.rfind('.', threadDot - 1);
        if (processDot == std::string::npos || processDot == 0) {
            continue;
        }
        const std::string process = stem.substr(processDot + 1, threadDot - processDot - 1);
        const std::string thread = stem.substr(threadDot + 1);
        const auto digits = [](const std::string& text) {
            // At most nine digits are accepted, so the largest number, 999999999, fits a 32-bit
            // pid_t and std::stol cannot overflow.
            return !text.empty() && text.size() < 10 &&
                   text.find_first_not_of("0123456789") == std::string::npos;
        };
        if (!digits(process) || !digits(thread)) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(process));
        // Alive, or another user's (EPERM): left alone.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) {
            continue;
        }
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && std::filesystem::remove(entry.path(), ignored)) {
            removed.push_back(entry.path());
        }
    }
    return removed;
}

void ReplaceFileContent(const std::filesystem::path& path, std::string_view content)
{
    const FileContent file{path, content};
    ReplaceFilesContent(std::span(&file, 1));
}

namespace {

// The temporary file of one replacement, removed unless it was renamed.
class Replacement
{
  public:
    explicit Replacement(const std::filesystem::path& path) : m_path(path) {}
    ~Replacement()
    {
        // Still open only if writing or flushing did not finish.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_temporary.empty()) {
            ::unlink(m_temporary.c_str());
        }
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Writes the new content to the temporary file and starts writing it out.
    void Write(std::string_view content)
    {
        // Keep the permissions of the file being replaced.
        mode_t mode = 0644;
        struct stat old {};
        if (::stat(m_path.c_str(), &old) == 0) {
            // Keeps the permission bits together with set-user-ID, set-group-ID and sticky, and
            // drops the file type.
            mode = old.st_mode & 07777;
        }
        const std::filesystem::path temporary = TemporaryPathFor(m_path);
        m_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        if (m_fd < 0) {
            Fail("cannot create the temporary file", temporary, errno);
        }
        // Set only once the file is open, so the destructor does not unlink a name this object
        // failed to create.
        m_temporary = temporary;
        std::size_t written = 0;
        // write may take fewer bytes than asked: after 4096 of 10000 the next call offers the
        // remaining 5904. Empty content skips the loop and leaves an empty file.
        while (written < content.size()) {
            const ssize_t n = ::write(m_fd, content.data() + written, content.size() - written);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Fail("cannot write the file", m_path, errno);
            }
            written += static_cast<std::size_t>(n);
        }
        // The mode given to open is reduced by the umask, for example 0666 to 0644 with umask 022;
        // this sets the full mode.
        if (::fchmod(m_fd, mode) != 0) {
            Fail("cannot write the file", m_path, errno);
        }
        Platform::Storage::StartWriteOut(m_fd);
    }

    // Waits until the new content is on the disk and closes the temporary file.
    void Flush()
    {
        if (::fsync(m_fd) != 0) {
            Fail("cannot write the file", m_path, errno);
        }
        // The descriptor is given up before close, so the destructor does not close it again if
        // close reports an error.
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0) {
            Fail("cannot write the file", m_path, errno);
        }
    }

    void Rename()
    {
        // Needs Flush first: otherwise a crash could leave the target name on content that never
        // reached the disk.
        if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
            Fail("cannot replace the file", m_path, errno);
        }
        // The temporary name no longer exists, and an empty path tells the destructor to remove
        // nothing.
        m_temporary.clear();
    }

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_temporary;
    int m_fd = -1;
};

} // namespace

void ReplaceFilesContent(std::span<const FileContent> files)
{
    std::vector<std::unique_ptr<Replacement>> replacements;
    replacements.reserve(files.size());
    for (const FileContent& file : files) {
        replacements.push_back(std::make_unique<Replacement>(file.path));
        replacements.back()->Write(file.content);
    }
    // Flushing starts only after the last file is written, so the write-outs already started can
    // overlap.
    for (const auto& replacement : replacements) {
        replacement->Flush();
    }
    // Each rename is atomic by itself, but the set is not: if one fails, the files renamed before
    // it keep their new content.
    for (const auto& replacement : replacements) {
        replacement->Rename();
    }
}

}  // namespace Tasks::Shared
