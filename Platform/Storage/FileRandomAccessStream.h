#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "Platform/Storage/Streams.h"

namespace Platform::Storage {

enum class FileAccessMode
{
    Read,       // read only
    ReadWrite,  // read and write, keeping the content
};

// A stream over a file on disk. Writes go straight to the file (no buffer of
// our own), so other streams and processes see them at once; Flush therefore
// has nothing to do. The file stays open while this stream or a stream from
// GetInputStreamAt / GetOutputStreamAt is open.
//
// Failures to open, read or write throw std::filesystem::filesystem_error
// naming the file.
class FileRandomAccessStream : public IRandomAccessStream
{
public:
    // Opens an existing file.
    static std::shared_ptr<FileRandomAccessStream> Open(const std::filesystem::path& path, FileAccessMode mode);

    // Creates the file, replacing an existing one (its content is dropped), and
    // opens it for reading and writing. The folder must exist.
    static std::shared_ptr<FileRandomAccessStream> Create(const std::filesystem::path& path);

    ~FileRandomAccessStream() override;
    FileRandomAccessStream(const FileRandomAccessStream&) = delete;
    FileRandomAccessStream& operator=(const FileRandomAccessStream&) = delete;

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    void Write(const std::uint8_t* data, std::size_t count) override;
    void Flush() override;
    void Close() override;

    std::uint64_t Size() const override;
    void SetSize(std::uint64_t size) override;
    std::uint64_t Position() const override;
    void Seek(std::uint64_t position) override;
    bool CanRead() const override { return true; }
    bool CanWrite() const override { return m_writable; }

    std::shared_ptr<IInputStream> GetInputStreamAt(std::uint64_t position) override;
    std::shared_ptr<IOutputStream> GetOutputStreamAt(std::uint64_t position) override;

    const std::filesystem::path& Path() const { return m_path; }

    using IRandomAccessStream::Read;
    using IRandomAccessStream::Write;

    struct Handle;  // the open file, shared with the streams handed out

private:
    FileRandomAccessStream(std::shared_ptr<Handle> handle, std::filesystem::path path, bool writable);
    const Handle& OpenHandle() const;

    std::shared_ptr<Handle> m_handle;
    std::filesystem::path m_path;
    bool m_writable;
    std::uint64_t m_position = 0;
};

}  // namespace Platform::Storage
