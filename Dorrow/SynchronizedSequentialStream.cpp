/*
 * Carries bytes from a producer to a consumer through a queue of blocks guarded by one mutex.
 * PipeWriter passes its writes and its end on to the stream, and the reader it gives out is that
 * same stream. Write and End change the state under the lock and then wake the reader, while Read
 * takes bytes from the front of the queue and reports the end status once the queue is drained.
 */
#include "Dorrow/SynchronizedSequentialStream.h"

#include <algorithm>
#include <cstring>

namespace Dorrow {

void SynchronizedSequentialStream::Write(std::span<const std::byte> bytes)
{
    if (bytes.empty()) {
        return;
    }
    // Copied before the lock is taken, so that the allocation does not hold up a reader.
    std::vector<std::byte> block(bytes.begin(), bytes.end());
    {
        std::lock_guard lock(m_mutex);
        m_blocks.push_back(std::move(block));
        m_size += bytes.size();
    }
    m_dataAvailable.notify_all();
}

void SynchronizedSequentialStream::End(HRESULT status)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed) {
            m_closed = true;
            m_status = status;
        }
    }
    m_dataAvailable.notify_all();
}

uint64_t SynchronizedSequentialStream::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_size;
}

HRESULT SynchronizedSequentialStream::Read(uint8_t* buffer, uint32_t count, uint32_t* read) noexcept
{
    if (read == nullptr || (buffer == nullptr && count != 0)) {
        return E_POINTER;
    }
    *read = 0;
    if (count == 0) {
        return S_OK;
    }
    std::unique_lock lock(m_mutex);
    // Fewer bytes than asked for get past this wait only after the end, so a short read means the
    // stream has ended.
    m_dataAvailable.wait(lock, [&] { return m_closed || AvailableLocked() >= count; });
    const uint64_t available = AvailableLocked();
    if (available == 0) {
        // Everything was read: the end, complete or cut short.
        return m_status;
    }
    uint32_t copied = 0;
    const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(count, available));
    // With blocks of 3 and 5 bytes, a read of 4 takes 3 from the first, drops it, then takes 1
    // from the second and leaves the offset at 1.
    while (copied < wanted) {
        const std::vector<std::byte>& block = m_blocks.front();
        const size_t take = std::min<size_t>(wanted - copied, block.size() - m_readBlockOffset);
        std::memcpy(buffer + copied, block.data() + m_readBlockOffset, take);
        copied += static_cast<uint32_t>(take);
        m_readBlockOffset += take;
        if (m_readBlockOffset == block.size()) {
            m_blocks.pop_front();
            m_readBlockOffset = 0;
        }
    }
    m_bytesRead += copied;
    *read = copied;
    return S_OK;
}

HRESULT SynchronizedSequentialStream::Close() noexcept
{
    End(S_OK);
    return S_OK;
}

PipeWriter::PipeWriter() : m_stream(new SynchronizedSequentialStream()) {}

PipeWriter::~PipeWriter()
{
    // A no-op when the producer ended the stream itself.
    m_stream->End(E_ABORT);
}

IInputStream* PipeWriter::NewReader() const
{
    // The caller owns this reference, which keeps the stream readable after the PipeWriter is
    // gone.
    m_stream->AddRef();
    return m_stream.Get();
}

void PipeWriter::Write(std::span<const std::byte> bytes)
{
    m_stream->Write(bytes);
}

void PipeWriter::End(HRESULT status)
{
    m_stream->End(status);
}

} // namespace Dorrow
