/*
 * Keeps a run of bytes behind one Linux descriptor, either anonymous memory or a named temporary
 * file that is unlinked with its object. An empty m_diskPath marks the memory kind. Spool creates
 * the file and hands it to CopyInto, which fills it through Write; ReadAt and Path then serve the
 * bytes back. Reads and writes pass explicit offsets, so m_size, not the descriptor's position,
 * decides where the next Write lands.
 */
#include "Platform/Raster/MemFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "Platform/Xps/XpsError.h"

namespace Platform::Raster {

using Xps::Codes::E_FAIL_;
using Xps::Codes::E_OUTOFMEMORY_;

MemFile::MemFile(const std::string& name) : m_name(name)
{
    m_fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    if (m_fd < 0) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        Xps::Fail(error == ENOMEM ? E_OUTOFMEMORY_ : E_FAIL_,
                  "memory file " + name + ": cannot create it (" + std::strerror(error) + ")");
    }
}

MemFile::MemFile(int fd, std::string name, std::filesystem::path diskPath)
    : m_fd(fd), m_name(std::move(name)), m_diskPath(std::move(diskPath))
{
}

// Closes before unlinking. Code that opened the file through Path() keeps a working descriptor of
// its own.
MemFile::~MemFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_diskPath.empty()) {
        ::unlink(m_diskPath.c_str());
    }
}

std::shared_ptr<MemFile> MemFile::InFolder(const std::filesystem::path& folder, const std::string& stem)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Xps::Fail(E_FAIL_, "spool folder " + folder.string() + ": cannot make it (" + error.message() + ")");
    }
    // Unique within the thread; the process and thread ids make it unique
    // among the app's processes.
    static std::atomic<unsigned> counter{0};
    // O_EXCL refuses an existing name instead of reusing its file, and EEXIST moves on to the next
    // number. With stem "page", process 40 and thread 41, a taken ".page-1.40.41.tmp" leads to
    // ".page-2.40.41.tmp".
    for (;;) {
        const std::filesystem::path path =
            folder / ("." + stem + "-" + std::to_string(++counter) + "." + std::to_string(::getpid()) + "." +
                      std::to_string(::gettid()) + ".tmp");
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return std::shared_ptr<MemFile>(new MemFile(fd, stem, path));
        }
        if (errno != EEXIST) {
            const int reason = errno;
            Xps::Fail(reason == ENOSPC ? E_OUTOFMEMORY_ : E_FAIL_,
                      "spool file " + path.string() + ": cannot create it (" + std::strerror(reason) + ")");
        }
    }
}

void MemFile::CopyInto(MemFile& file, Xps::InputStream& stream, std::uint64_t maxBytes)
{
    std::vector<std::byte> block(256 * 1024);
    for (;;) {
        const std::size_t got = stream.Read(block);
        if (got == 0) {
            break;
        }
        // Checked before writing, so an oversized block is never stored. With maxBytes 300000, a
        // first block of 262144 leaves 37856, and a second full block fails. Input of exactly
        // maxBytes passes. The min keeps the unsigned subtraction from wrapping.
        if (got > maxBytes - std::min<std::uint64_t>(maxBytes, file.Size())) {
            Xps::Fail(E_OUTOFMEMORY_,
                      file.What() + ": the input is larger than " + std::to_string(maxBytes) + " bytes");
        }
        file.Write(std::span<const std::byte>(block.data(), got));
    }
}

std::shared_ptr<MemFile> MemFile::Spool(Xps::InputStream& stream, std::uint64_t maxBytes, const std::string& name)
{
    auto file = std::make_shared<MemFile>(name);
    CopyInto(*file, stream, maxBytes);
    return file;
}

std::shared_ptr<MemFile> MemFile::Spool(Xps::InputStream& stream, std::uint64_t maxBytes,
                                        const std::filesystem::path& folder, const std::string& stem)
{
    // A failed copy drops the file, which removes it.
    auto file = InFolder(folder, stem);
    CopyInto(*file, stream, maxBytes);
    return file;
}

std::string MemFile::What() const
{
    return m_diskPath.empty() ? "memory file " + m_name : "spool file " + m_diskPath.string();
}

// Resolves only inside this process, and only while m_fd is open; afterwards the number may belong
// to another file.
std::string MemFile::Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

std::uint64_t MemFile::Size() const { return m_size; }

// Loops because pread may return fewer bytes than asked. A range reaching past the end throws, and
// `out` may then be partly filled. An empty span reads nothing, whatever the offset.
void MemFile::ReadAt(std::uint64_t offset, std::span<std::byte> out) const
{
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            Xps::Fail(Xps::Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE,
                      What() + ": read past the end (" + std::to_string(offset + done) + " of " +
                          std::to_string(m_size) + " bytes)");
        }
        done += static_cast<std::size_t>(got);
    }
}

void MemFile::Clear()
{
    if (::ftruncate(m_fd, 0) != 0) {
        Xps::Fail(E_FAIL_, What() + ": cannot empty it (" + std::strerror(errno) + ")");
    }
    // Reset only after the truncation succeeded; the next Write then starts at offset 0.
    m_size = 0;
}

void MemFile::Write(std::span<const std::byte> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(m_size + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 does not set errno, so it is reported as EIO; continuing instead could
        // loop forever.
        if (put <= 0) {
            const int error = errno;
            Xps::Fail(error == ENOMEM || error == ENOSPC ? E_OUTOFMEMORY_ : E_FAIL_,
                      What() + ": cannot write (" + std::strerror(put < 0 ? error : EIO) + ")");
        }
        done += static_cast<std::size_t>(put);
    }
    // Advanced only once all the bytes are stored. After a failure Size() is unchanged, and a
    // later Write starts again at the same offset.
    m_size += bytes.size();
}

}  // namespace Platform::Raster
