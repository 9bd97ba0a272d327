/*
 * Moves bytes between streams in chunks of up to 64 KiB through the virtual Read and Write. The
 * loops end only when Read returns 0, so a short read is normal and just yields a smaller chunk.
 * CopyAndClose runs Copy and takes over the closing; the other functions leave their streams open.
 */
#include "Platform/Storage/Streams.h"

namespace Platform::Storage {
namespace {

constexpr std::size_t CopyChunkSize = 64 * 1024;

}  // namespace

StreamClosedError::StreamClosedError() : std::logic_error("The object has been closed.") {}

// Allocates all `count` bytes first, then shrinks to what was read.
std::vector<std::uint8_t> IInputStream::Read(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(Read(bytes.data(), count));
    return bytes;
}

std::uint64_t Copy(IInputStream& source, IOutputStream& destination)
{
    std::vector<std::uint8_t> chunk(CopyChunkSize);
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t read = source.Read(chunk.data(), chunk.size());
        if (read == 0) {
            break;
        }
        destination.Write(chunk.data(), read);
        total += read;
    }
    destination.Flush();
    return total;
}

std::uint64_t CopyAndClose(IInputStream& source, IOutputStream& destination)
{
    std::uint64_t total = 0;
    try {
        total = Copy(source, destination);
    } catch (...) {
        source.Close();
        destination.Close();
        throw;
    }
    source.Close();
    destination.Close();
    return total;
}

std::vector<std::uint8_t> ReadToEnd(IInputStream& source)
{
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(CopyChunkSize);
    for (;;) {
        const std::size_t read = source.Read(chunk.data(), chunk.size());
        if (read == 0) {
            return bytes;
        }
        // Only the bytes just read are appended; the rest of the chunk may hold older data.
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read));
    }
}

}  // namespace Platform::Storage
