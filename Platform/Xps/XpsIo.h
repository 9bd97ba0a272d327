#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace Platform::Xps {

// Immutable bytes shared by resources (fonts, pictures) and by every page that uses them.
using Bytes = std::shared_ptr<const std::vector<std::byte>>;

Bytes MakeBytes(std::vector<std::byte> bytes);
Bytes MakeBytes(const void* data, std::size_t size);

// Bytes as a ZIP archive holds them: raw deflate (method 8) or as they are
// (method 0), with the CRC-32 and the size of the data they stand for.
struct PackedBytes
{
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    Bytes compressed;
};

// Where the package writer puts its output: a pipe, a file, memory. It never seeks.
struct SequentialSink
{
    virtual void Write(std::span<const std::byte> bytes) = 0;
    virtual void Close() = 0;
    virtual ~SequentialSink() = default;
};

// A forward-only input; Read returns 0 at the end.
struct InputStream
{
    virtual std::size_t Read(std::span<std::byte> out) = 0;
    virtual ~InputStream() = default;
};

// What the package reader reads from: a file, a memory buffer, a spooled job.
struct RandomAccessSource
{
    virtual std::uint64_t Size() const = 0;
    // Reads exactly out.size() bytes at offset; throws XpsError when it cannot.
    virtual void ReadAt(std::uint64_t offset, std::span<std::byte> out) const = 0;
    virtual ~RandomAccessSource() = default;
};

// Opens a file for reading (throws XpsError with the errno-derived code).
std::shared_ptr<RandomAccessSource> OpenFile(const std::filesystem::path& path);
std::shared_ptr<RandomAccessSource> MemorySource(Bytes bytes);
// Copies a forward-only stream into an anonymous memory file, at most maxBytes.
std::shared_ptr<RandomAccessSource> SpoolStream(InputStream& stream, std::uint64_t maxBytes);

// Sinks for files and memory.
class FileSink : public SequentialSink
{
public:
    explicit FileSink(const std::filesystem::path& path);  // creates or truncates
    ~FileSink() override;
    void Write(std::span<const std::byte> bytes) override;
    void Close() override;

private:
    int m_fd = -1;
};

class MemorySink : public SequentialSink
{
public:
    void Write(std::span<const std::byte> bytes) override;
    void Close() override { m_closed = true; }
    const std::vector<std::byte>& Data() const { return m_data; }
    bool Closed() const { return m_closed; }

private:
    std::vector<std::byte> m_data;
    bool m_closed = false;
};

}  // namespace Platform::Xps
