#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "Dorrow/RuntimeObject.h"
#include "Platform/Xps/XpsIo.h"

namespace Dorrow {

// The pipe between a writer that produces a package and a reader that
// consumes it, possibly at the same time on two threads. Every byte written
// stays in memory until it is read (a reader may be slow, and the package is
// not bounded by anything but the job); what was read goes. A read waits until it can
// be filled or the writer has ended; waiting is on a condition, never by
// polling, and the lock is never held while waiting.
//
// The writer ends the stream with End: S_OK for a complete stream, or the
// failure that cut it short, which the reader gets once it has read every
// byte before it.
class SynchronizedSequentialStream final : public RuntimeObject<IInputStream>
{
  public:
    // The identifier of the sequential-stream interface, which the pipe
    // reports as its class name.
    static constexpr const char* RuntimeClassName = "{0c733a30-2a1c-11ce-ade5-00aa0044773d}";

    // Appends the bytes and wakes a waiting reader. A write after the end is
    // not refused: it appends like any other.
    void Write(std::span<const std::byte> bytes);
    // Marks the end (the first end counts) and wakes a waiting reader.
    void End(HRESULT status);
    uint64_t Size() const;

    HRESULT Read(uint8_t* buffer, uint32_t count, uint32_t* read) noexcept override;
    HRESULT Close() noexcept override;
    const char* GetRuntimeClassName() const noexcept override { return RuntimeClassName; }

  private:
    ~SynchronizedSequentialStream() override = default;
    uint64_t AvailableLocked() const { return m_size - m_bytesRead; }

    mutable std::mutex m_mutex;
    std::condition_variable m_dataAvailable;
    // The bytes not read yet in the order written, one block per write, so
    // that a large package is never copied again to grow one buffer; a block
    // goes once read.
    std::deque<std::vector<std::byte>> m_blocks;
    uint64_t m_size = 0;
    uint64_t m_bytesRead = 0;
    size_t m_readBlockOffset = 0; // offset of the next byte in the first block
    bool m_closed = false;
    HRESULT m_status = S_OK;
};

// The writing end held by the producer of a stream. The package writer
// writes through it; when the producer goes without ending the stream (it was
// destroyed, or a new stream replaced it), the stream ends with E_ABORT, so a
// reader never waits for a writer that is gone.
class PipeWriter final : public Platform::Xps::SequentialSink
{
  public:
    PipeWriter();
    ~PipeWriter() override;
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    // A new reference to the reading end, for the caller.
    IInputStream* NewReader() const;
    void Write(std::span<const std::byte> bytes) override;
    // The package writer's close; the producer ends the stream itself (End),
    // after its own last steps.
    void Close() override {}
    void End(HRESULT status);

  private:
    Ref<SynchronizedSequentialStream> m_stream;
};

} // namespace Dorrow
