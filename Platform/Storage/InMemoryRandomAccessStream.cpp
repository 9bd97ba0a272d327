/*
 * Keeps a growable byte vector behind a shared pointer and serves it through one seekable stream
 * and the input and output streams made from it. Reads and writes from all three go through ReadAt
 * and WriteAt, which hold the bounds rules; the streams add only a position of their own and a
 * closed check. Bytes written through one stream are therefore there for the next read through
 * another.
 */
#include "Platform/Storage/InMemoryRandomAccessStream.h"

#include <algorithm>
#include <cstring>

namespace Platform::Storage {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t ReadAt(const Bytes& data, std::uint64_t position, std::uint8_t* buffer, std::size_t count)
{
    // Also guards the subtraction below, which would wrap around for a position past the end.
    if (position >= data.size() || count == 0) {
        return 0;
    }
    // With 10 bytes, position 7 and count 8, n is 3: a short read, not an error.
    const std::size_t n = std::min<std::uint64_t>(count, data.size() - position);
    std::memcpy(buffer, data.data() + position, n);
    return n;
}

void WriteAt(Bytes& data, std::uint64_t position, const std::uint8_t* bytes, std::size_t count)
{
    // An empty write past the end must not grow the data.
    if (count == 0) {
        return;
    }
    // With 4 bytes stored, writing 3 at position 6 gives end 9; bytes 4 and 5 become zero. A write
    // ending inside the data keeps the bytes after it.
    const std::uint64_t end = position + count;
    if (end > data.size()) {
        data.resize(end);  // a gap before `position` is filled with zero bytes
    }
    std::memcpy(data.data() + position, bytes, count);
}

// Reads the shared bytes from its own position.
class MemoryInputStream final : public IInputStream
{
public:
    MemoryInputStream(std::shared_ptr<Bytes> data, std::uint64_t position) : m_data(std::move(data)), m_position(position) {}

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override
    {
        if (!m_data) {
            throw StreamClosedError();
        }
        const std::size_t n = ReadAt(*m_data, m_position, buffer, count);
        m_position += n;
        return n;
    }
    using IInputStream::Read;

    // A null pointer is the closed mark here, so closing twice is harmless.
    void Close() override { m_data.reset(); }

private:
    std::shared_ptr<Bytes> m_data;
    std::uint64_t m_position;
};

// Writes the shared bytes from its own position.
class MemoryOutputStream final : public IOutputStream
{
public:
    MemoryOutputStream(std::shared_ptr<Bytes> data, std::uint64_t position) : m_data(std::move(data)), m_position(position) {}

    void Write(const std::uint8_t* bytes, std::size_t count) override
    {
        if (!m_data) {
            throw StreamClosedError();
        }
        WriteAt(*m_data, m_position, bytes, count);
        m_position += count;
    }
    using IOutputStream::Write;

    void Flush() override
    {
        if (!m_data) {
            throw StreamClosedError();
        }
    }

    void Close() override { m_data.reset(); }

private:
    std::shared_ptr<Bytes> m_data;
    std::uint64_t m_position;
};

}  // namespace

InMemoryRandomAccessStream::InMemoryRandomAccessStream() : m_data(std::make_shared<Bytes>()) {}

// Must run before any use of m_data, which is null once Close has run.
void InMemoryRandomAccessStream::ThrowIfClosed() const
{
    if (m_closed) {
        throw StreamClosedError();
    }
}

std::size_t InMemoryRandomAccessStream::Read(std::uint8_t* buffer, std::size_t count)
{
    ThrowIfClosed();
    const std::size_t n = ReadAt(*m_data, m_position, buffer, count);
    m_position += n;
    return n;
}

void InMemoryRandomAccessStream::Write(const std::uint8_t* data, std::size_t count)
{
    ThrowIfClosed();
    WriteAt(*m_data, m_position, data, count);
    m_position += count;
}

void InMemoryRandomAccessStream::Flush()
{
    ThrowIfClosed();
}

void InMemoryRandomAccessStream::Close()
{
    if (!m_closed) {
        m_closed = true;
        // Streams handed out keep their share; ours is released.
        m_data.reset();
    }
}

std::uint64_t InMemoryRandomAccessStream::Size() const
{
    ThrowIfClosed();
    return m_data->size();
}

void InMemoryRandomAccessStream::SetSize(std::uint64_t size)
{
    ThrowIfClosed();
    // Positions stay as they are, here and in the streams handed out. After shrinking to 3 with
    // the position at 8, Read returns 0, and writing 2 bytes makes the size 10 with bytes 3 to 7
    // zero.
    m_data->resize(size);
}

std::uint64_t InMemoryRandomAccessStream::Position() const
{
    ThrowIfClosed();
    return m_position;
}

void InMemoryRandomAccessStream::Seek(std::uint64_t position)
{
    ThrowIfClosed();
    // Any position is accepted; the size changes only when bytes are written there.
    m_position = position;
}

std::shared_ptr<IInputStream> InMemoryRandomAccessStream::GetInputStreamAt(std::uint64_t position)
{
    ThrowIfClosed();
    return std::make_shared<MemoryInputStream>(m_data, position);
}

std::shared_ptr<IOutputStream> InMemoryRandomAccessStream::GetOutputStreamAt(std::uint64_t position)
{
    ThrowIfClosed();
    return std::make_shared<MemoryOutputStream>(m_data, position);
}

}  // namespace Platform::Storage
