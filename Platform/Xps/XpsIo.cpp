/*
 * Implements the byte sources and sinks over POSIX file descriptors and memory buffers. Files and
 * spooled streams both end up as an FdSource, which owns its descriptor and reads by absolute
 * offset, so no file position is shared between reads. Transfers loop until the whole span is
 * done, because the system may move fewer bytes than asked, and start again after EINTR. Failures
 * are thrown with a code derived from errno, saved first wherever a close or the building of a
 * message could change it.
 */
#include "Platform/Xps/XpsIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Xps/XpsError.h"

namespace Platform::Xps {

namespace {

// The Windows error a system call's failure stands for, as an HRESULT
// (0x8007xxxx); E_FAIL for the others.
struct ErrnoCode
{
    int error;
    unsigned win32;
};

constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, 2},          // file not found
    {ENOTDIR, 3},         // path not found
    {EMFILE, 4},          // too many open files
    {ENFILE, 4},
    {EACCES, 5},          // access denied
    {EPERM, 5},
    {EROFS, 5},
    {EISDIR, 5},
    {ENOMEM, 14},         // out of memory
    {EPIPE, 109},         // broken pipe
    {ENOSPC, 112},        // disk full
    {ENAMETOOLONG, 206},  // file name too long
    {EIO, 1117},          // I/O device error
};

// For example, ENOSPC is paired with 112, which gives 0x80070000 | 112 = 0x80070070.
HResult FromErrno(int error)
{
    for (const auto& entry : kErrnoCodes) {
        if (entry.error == error) {
            return MakeHResult(0x80070000u | entry.win32);
        }
    }
    return Codes::E_FAIL_;
}

class FdSource : public RandomAccessSource
{
public:
    FdSource(int fd, std::string name)
        : m_fd(fd)
        , m_name(std::move(name))
    {
        // The size is taken once, here, so a file must be completely written before it is wrapped.
        // When the constructor throws, the destructor does not run, hence the explicit close on
        // failure.
        struct stat st{};
        if (::fstat(m_fd, &st) != 0) {
            int error = errno;
            ::close(m_fd);
            Fail(FromErrno(error), m_name + ": " + std::strerror(error));
        }
        m_size = static_cast<std::uint64_t>(st.st_size);
    }
    ~FdSource() override { ::close(m_fd); }
    std::uint64_t Size() const override { return m_size; }
    void ReadAt(std::uint64_t offset, std::span<std::byte> out) const override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // Zero means the file ended before the span was full, as with a truncated package, and
            // errno says nothing then; it is reported as a corrupted archive. A negative result is
            // a real I/O error.
            if (got <= 0) {
                Fail(got < 0 ? FromErrno(errno) : Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, m_name + ": read past the end");
            }
            done += static_cast<std::size_t>(got);
        }
    }

private:
    int m_fd;
    std::string m_name;
    std::uint64_t m_size = 0;
};

class BufferSource : public RandomAccessSource
{
public:
    explicit BufferSource(Bytes bytes)
        : m_bytes(std::move(bytes))
    {
    }
    std::uint64_t Size() const override { return m_bytes->size(); }
    void ReadAt(std::uint64_t offset, std::span<std::byte> out) const override
    {
        // The offset is tested first so that the subtraction cannot wrap, and no sum is formed
        // that could overflow. In a buffer of 100 bytes, a read of 20 at offset 90 fails because
        // 20 > 10, while an empty read at offset 100 passes.
        if (offset > m_bytes->size() || out.size() > m_bytes->size() - offset) {
            Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "read past the end of the buffer");
        }
        std::memcpy(out.data(), m_bytes->data() + offset, out.size());
    }

private:
    Bytes m_bytes;
};

}  // namespace

Bytes MakeBytes(std::vector<std::byte> bytes)
{
    return std::make_shared<const std::vector<std::byte>>(std::move(bytes));
}

// Copies the data, so the caller keeps its own buffer; the vector overload takes over the storage
// instead.
Bytes MakeBytes(const void* data, std::size_t size)
{
    const auto* begin = static_cast<const std::byte*>(data);
    return MakeBytes(std::vector<std::byte>(begin, begin + size));
}

std::shared_ptr<RandomAccessSource> OpenFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        Fail(FromErrno(error), path.string() + ": " + std::strerror(error));
    }
    // The source owns the descriptor from here on and closes it when the last reference goes.
    return std::make_shared<FdSource>(fd, path.string());
}

std::shared_ptr<RandomAccessSource> MemorySource(Bytes bytes)
{
    return std::make_shared<BufferSource>(std::move(bytes));
}

std::shared_ptr<RandomAccessSource> SpoolStream(InputStream& stream, std::uint64_t maxBytes)
{
    int fd = ::memfd_create("xps-spool", MFD_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        Fail(FromErrno(error), std::string("spool: ") + std::strerror(error));
    }
    std::vector<std::byte> block(64 * 1024);
    std::uint64_t total = 0;
    for (;;) {
        std::size_t got = stream.Read(block);
        if (got == 0) {
            break;
        }
        total += got;
        // Checked before the block is written, so the memory file never grows past the limit. A
        // stream of exactly maxBytes is accepted.
        if (total > maxBytes) {
            ::close(fd);
            Fail(Codes::OPC_E_ZIP_CORRUPTED_ARCHIVE, "spool: the package is larger than the limit");
        }
        std::size_t done = 0;
        while (done < got) {
            ssize_t put = ::write(fd, block.data() + done, got - done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                int error = errno;
                ::close(fd);
                Fail(FromErrno(error), std::string("spool: ") + std::strerror(error));
            }
            done += static_cast<std::size_t>(put);
        }
    }
    // Needs no rewind after the writes, since FdSource reads with explicit offsets. It must come
    // after the last write, because the size is read at construction.
    return std::make_shared<FdSource>(fd, "spooled package");
}

FileSink::FileSink(const std::filesystem::path& path)
{
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        int error = errno;
        Fail(FromErrno(error), path.string() + ": " + std::strerror(error));
    }
}

FileSink::~FileSink()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void FileSink::Write(std::span<const std::byte> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            int error = errno;
            Fail(FromErrno(error), std::string("output file: ") + std::strerror(error));
        }
        done += static_cast<std::size_t>(put);
    }
}

void FileSink::Close()
{
    // The member is cleared before the close, so neither a second Close nor the destructor touches
    // the descriptor again, even when this close fails. Callers that need to learn of a late write
    // error must call Close, as the destructor ignores the result.
    if (m_fd >= 0) {
        int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            int error = errno;
            Fail(FromErrno(error), std::string("output file: ") + std::strerror(error));
        }
    }
}

void MemorySink::Write(std::span<const std::byte> bytes)
{
    m_data.insert(m_data.end(), bytes.begin(), bytes.end());
}

}  // namespace Platform::Xps
