/*
 * Gives seekable access to a regular file through a POSIX descriptor. A shared Handle owns the
 * descriptor, and the main stream and the input and output streams it hands out each hold a
 * reference, so the file closes when the last of them lets go. Each stream keeps its own position
 * and passes it to pread or pwrite, which leave the descriptor's offset alone. A null handle marks
 * a closed stream. Failed system calls surface as filesystem_error with the errno value.
 */
#include "Platform/Storage/FileRandomAccessStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Platform::Storage {

// Sole owner of the descriptor, closed in the destructor. It cannot be copied, since a second
// owner would close the same number again. The path is kept for error messages from streams that
// may outlive the one that opened the file.
struct FileRandomAccessStream::Handle
{
    Handle(int descriptor, std::filesystem::path file) : fd(descriptor), path(std::move(file)) {}
    ~Handle() { ::close(fd); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    int fd;
    std::filesystem::path path;
};

namespace {

using Handle = FileRandomAccessStream::Handle;

[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error)
{
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::system_category()));
}

// Makes one successful pread, so the result may be smaller than count; 0 for a non-zero count
// means the position is at or past the end. A call interrupted by a signal is repeated.
std::size_t ReadAt(const Handle& handle, std::uint64_t position, std::uint8_t* buffer, std::size_t count)
{
    if (count == 0) {
        return 0;
    }
    for (;;) {
        const ssize_t n = ::pread(handle.fd, buffer, count, static_cast<off_t>(position));
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            ThrowFileError("cannot read the file", handle.path, errno);
        }
    }
}

// Loops because pwrite may take only a part: if 4 of 10 bytes are taken, the next call writes 6
// from 4 further on. When it throws, earlier parts may already be in the file, while the caller's
// position has not moved.
void WriteAt(const Handle& handle, std::uint64_t position, const std::uint8_t* data, std::size_t count)
{
    while (count > 0) {
        const ssize_t n = ::pwrite(handle.fd, data, count, static_cast<off_t>(position));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowFileError("cannot write the file", handle.path, errno);
        }
        data += n;
        count -= static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
    }
}

void ThrowIfReadOnly(bool writable, const std::filesystem::path& path)
{
    if (!writable) {
        // EBADF is also what the system reports for a write to a read-only descriptor.
        ThrowFileError("the file is open for reading only", path, EBADF);
    }
}

// Reads on from its start position, independently of the stream that made it. Its reference keeps
// the file open after that stream is closed.
class FileInputStream final : public IInputStream
{
public:
    FileInputStream(std::shared_ptr<Handle> handle, std::uint64_t position) : m_handle(std::move(handle)), m_position(position) {}

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override
    {
        if (!m_handle) {
            throw StreamClosedError();
        }
        const std::size_t n = ReadAt(*m_handle, m_position, buffer, count);
        // Reached only when the read succeeded, so a failed read can be repeated at the same
        // position.
        m_position += n;
        return n;
    }
    using IInputStream::Read;

    void Close() override { m_handle.reset(); }

private:
    std::shared_ptr<Handle> m_handle;
    std::uint64_t m_position;
};

// Does not check for write access itself; GetOutputStreamAt does so before making one.
class FileOutputStream final : public IOutputStream
{
public:
    FileOutputStream(std::shared_ptr<Handle> handle, std::uint64_t position) : m_handle(std::move(handle)), m_position(position) {}

    void Write(const std::uint8_t* data, std::size_t count) override
    {
        if (!m_handle) {
            throw StreamClosedError();
        }
        WriteAt(*m_handle, m_position, data, count);
        m_position += count;
    }
    using IOutputStream::Write;

    // Writes go to the kernel with no buffer in between, so only the closed check is left to do.
    // It does not wait for the disk.
    void Flush() override
    {
        if (!m_handle) {
            throw StreamClosedError();
        }
    }

    void Close() override { m_handle.reset(); }

private:
    std::shared_ptr<Handle> m_handle;
    std::uint64_t m_position;
};

std::shared_ptr<Handle> OpenFile(const std::filesystem::path& path, int flags, const char* what)
{
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs this process starts. The mode matters
        // only when a file is created, and the umask narrows it.
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        ThrowFileError(what, path, errno);
    }
    // Takes ownership before the checks below, so the descriptor is closed when one of them
    // throws.
    auto handle = std::make_shared<Handle>(fd, path);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ThrowFileError(what, path, errno);
    }
    // A directory can be opened for reading, so the type is tested here: a directory gives EISDIR,
    // a pipe or device EINVAL.
    if (!S_ISREG(info.st_mode)) {
        ThrowFileError(what, path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    return handle;
}

}  // namespace

// Without O_CREAT a missing file is an error in both modes.
std::shared_ptr<FileRandomAccessStream> FileRandomAccessStream::Open(const std::filesystem::path& path, FileAccessMode mode)
{
    const bool writable = mode == FileAccessMode::ReadWrite;
    auto handle = OpenFile(path, writable ? O_RDWR : O_RDONLY, "cannot open the file");
    return std::shared_ptr<FileRandomAccessStream>(new FileRandomAccessStream(std::move(handle), path, writable));
}

std::shared_ptr<FileRandomAccessStream> FileRandomAccessStream::Create(const std::filesystem::path& path)
{
    // O_TRUNC empties an existing file. Opening for both reading and writing lets the new content
    // be read back through the same stream.
    auto handle = OpenFile(path, O_RDWR | O_CREAT | O_TRUNC, "cannot create the file");
    return std::shared_ptr<FileRandomAccessStream>(new FileRandomAccessStream(std::move(handle), path, true));
}

FileRandomAccessStream::FileRandomAccessStream(std::shared_ptr<Handle> handle, std::filesystem::path path, bool writable)
    : m_handle(std::move(handle)), m_path(std::move(path)), m_writable(writable)
{
}

FileRandomAccessStream::~FileRandomAccessStream() = default;

// The closed check for the whole class: methods that need the file go through here, some only for
// the exception.
const Handle& FileRandomAccessStream::OpenHandle() const
{
    if (!m_handle) {
        throw StreamClosedError();
    }
    return *m_handle;
}

std::size_t FileRandomAccessStream::Read(std::uint8_t* buffer, std::size_t count)
{
    const std::size_t n = ReadAt(OpenHandle(), m_position, buffer, count);
    m_position += n;
    return n;
}

void FileRandomAccessStream::Write(const std::uint8_t* data, std::size_t count)
{
    // Comes before the access check, so a closed stream reports that it is closed even if it was
    // read-only.
    const auto& handle = OpenHandle();
    ThrowIfReadOnly(m_writable, m_path);
    WriteAt(handle, m_position, data, count);
    m_position += count;
}

void FileRandomAccessStream::Flush()
{
    OpenHandle();
}

void FileRandomAccessStream::Close()
{
    // Drops this stream's reference only; streams handed out earlier go on working. A second call
    // does nothing.
    m_handle.reset();
}

std::uint64_t FileRandomAccessStream::Size() const
{
    struct stat info {};
    // Asks the system each time, so growth through other streams on the file is seen.
    if (::fstat(OpenHandle().fd, &info) != 0) {
        ThrowFileError("cannot read the size of the file", m_path, errno);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

void FileRandomAccessStream::SetSize(std::uint64_t size)
{
    const auto& handle = OpenHandle();
    ThrowIfReadOnly(m_writable, m_path);
    // Growing the file fills the new part with zeros. The position stays as it is and may then lie
    // past the end.
    if (::ftruncate(handle.fd, static_cast<off_t>(size)) != 0) {
        ThrowFileError("cannot change the size of the file", m_path, errno);
    }
}

std::uint64_t FileRandomAccessStream::Position() const
{
    OpenHandle();
    return m_position;
}

void FileRandomAccessStream::Seek(std::uint64_t position)
{
    OpenHandle();
    // Not checked against the size: past the end a read gives 0 bytes, and a write leaves a gap
    // that reads as zeros.
    m_position = position;
}

std::shared_ptr<IInputStream> FileRandomAccessStream::GetInputStreamAt(std::uint64_t position)
{
    OpenHandle();
    // Shares the handle but not the position, so reading there does not move this stream.
    return std::make_shared<FileInputStream>(m_handle, position);
}

std::shared_ptr<IOutputStream> FileRandomAccessStream::GetOutputStreamAt(std::uint64_t position)
{
    OpenHandle();
    ThrowIfReadOnly(m_writable, m_path);
    return std::make_shared<FileOutputStream>(m_handle, position);
}

}  // namespace Platform::Storage
