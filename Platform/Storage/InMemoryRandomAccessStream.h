#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Storage/Streams.h"

namespace Platform::Storage {

// A read/write stream over bytes in memory, starting empty at position 0.
//
// The bytes are shared: the streams handed out by GetInputStreamAt and
// GetOutputStreamAt read and write the same bytes, each at its own position,
// and keep them alive after this stream is closed or destroyed. So a function
// may fill a memory stream and return GetInputStreamAt(0) alone.
//
//     auto copy = std::make_shared<InMemoryRandomAccessStream>();
//     Copy(*input, *copy);
//     return copy->GetInputStreamAt(0);
class InMemoryRandomAccessStream : public IRandomAccessStream
{
public:
    InMemoryRandomAccessStream();
    InMemoryRandomAccessStream(const InMemoryRandomAccessStream&) = delete;
    InMemoryRandomAccessStream& operator=(const InMemoryRandomAccessStream&) = delete;

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
    void Write(const std::uint8_t* data, std::size_t count) override;
    void Flush() override;
    void Close() override;

    std::uint64_t Size() const override;
    void SetSize(std::uint64_t size) override;
    std::uint64_t Position() const override;
    void Seek(std::uint64_t position) override;
    bool CanRead() const override { return true; }
    bool CanWrite() const override { return true; }

    std::shared_ptr<IInputStream> GetInputStreamAt(std::uint64_t position) override;
    std::shared_ptr<IOutputStream> GetOutputStreamAt(std::uint64_t position) override;

    using IRandomAccessStream::Read;
    using IRandomAccessStream::Write;

private:
    void ThrowIfClosed() const;

    std::shared_ptr<std::vector<std::uint8_t>> m_data;
    std::uint64_t m_position = 0;
    bool m_closed = false;
};

}  // namespace Platform::Storage
