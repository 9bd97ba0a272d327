#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace Platform::Storage {

// Thrown by every operation on a stream after Close(): "The object has been closed."
class StreamClosedError : public std::logic_error
{
public:
    StreamClosedError();
};

class IClosable
{
public:
    virtual ~IClosable() = default;
    // Ends the use of the stream; further reads, writes and seeks throw
    // StreamClosedError. Closing twice does nothing. Data shared with other
    // streams (an input stream obtained from a memory stream, an open file)
    // stays alive while any of them is open.
    virtual void Close() = 0;
};

// A sequential source of bytes. Streams are passed around as
// std::shared_ptr<IInputStream>; one stream is used by one thread at a time.
class IInputStream : public virtual IClosable
{
public:
    // Reads at most `count` bytes into `buffer` and returns how many were read.
    // Fewer bytes than asked may come back; 0 means the end of the stream (or a
    // count of 0).
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t count) = 0;

    // Reads at most `count` bytes; an empty vector at the end of the stream.
    std::vector<std::uint8_t> Read(std::size_t count);
};

// A sequential sink of bytes.
class IOutputStream : public virtual IClosable
{
public:
    // Writes all `count` bytes (or throws).
    virtual void Write(const std::uint8_t* data, std::size_t count) = 0;
    // Makes what was written visible to readers of the underlying data.
    virtual void Flush() = 0;

    void Write(std::span<const std::uint8_t> data) { Write(data.data(), data.size()); }
};

// A stream with a position over data of a known size. Reading and writing move
// the position. Input and output streams obtained with GetInputStreamAt and
// GetOutputStreamAt share the data but keep positions of their own.
class IRandomAccessStream : public IInputStream, public IOutputStream
{
public:
    using IOutputStream::Write;
    using IInputStream::Read;

    virtual std::uint64_t Size() const = 0;
    // Truncates or extends (with zero bytes) the data; the position is unchanged.
    virtual void SetSize(std::uint64_t size) = 0;
    virtual std::uint64_t Position() const = 0;
    // Moves the position; a position past the end is allowed (reads there give
    // 0 bytes, a write there fills the gap with zero bytes).
    virtual void Seek(std::uint64_t position) = 0;
    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;

    virtual std::shared_ptr<IInputStream> GetInputStreamAt(std::uint64_t position) = 0;
    virtual std::shared_ptr<IOutputStream> GetOutputStreamAt(std::uint64_t position) = 0;
};

// Reads `source` until it reports the end, writes every chunk to
// `destination`, flushes it and returns the number of bytes copied. Neither
// stream is closed.
std::uint64_t Copy(IInputStream& source, IOutputStream& destination);

// Copy, then closes both streams; they are closed also when the copy fails.
std::uint64_t CopyAndClose(IInputStream& source, IOutputStream& destination);

// Everything left in `source`, read until the end. The stream is not closed.
std::vector<std::uint8_t> ReadToEnd(IInputStream& source);

}  // namespace Platform::Storage
