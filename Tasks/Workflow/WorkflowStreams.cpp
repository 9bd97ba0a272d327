/*
 * Adapts byte streams between the XPS InputStream and the storage IInputStream, and copies or
 * dumps their bytes. The adapters keep no buffer: a read goes straight to the wrapped stream. A
 * count of zero means the end, which is what stops CopyStream. Closing the storage adapter or
 * destroying the XPS one ends the source too, while the in-memory reader only shares its bytes.
 */
#include "Tasks/Workflow/WorkflowStreams.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Platform/Storage/InMemoryRandomAccessStream.h"
#include "Platform/Xps/XpsError.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

DorrowPageStream::~DorrowPageStream()
{
    if (m_stream) {
        m_stream->Close();
    }
}

std::size_t DorrowPageStream::Read(std::span<std::byte> out)
{
    uint32_t read = 0;
    // The length is passed as 32 bits, so one call asks for at most 1 GiB; a larger span is filled
    // only in part.
    const Dorrow::HRESULT result =
        m_stream->Read(reinterpret_cast<uint8_t*>(out.data()),
                       static_cast<uint32_t>(std::min<std::size_t>(out.size(), 1u << 30)), &read);
    // A failing result that comes with bytes is not raised: those bytes are returned, and only a
    // read that yields none throws.
    if (read == 0 && result != Dorrow::S_OK) {
        throw std::runtime_error("the edited pages ended with a failure: " +
                                 Platform::Xps::HResultMessage(static_cast<Platform::Xps::HResult>(result)));
    }
    return read;
}

void CopyStream(Platform::Xps::InputStream& input, Platform::Xps::SequentialSink& output)
{
    std::vector<std::byte> buffer(64 * 1024);
    for (;;) {
        const std::size_t count = input.Read(buffer);
        if (count == 0) {
            return;
        }
        // A short read is not the end, so just the bytes received are written.
        output.Write(std::span<const std::byte>(buffer.data(), count));
    }
}

namespace {

class StorageInput final : public Platform::Storage::IInputStream
{
  public:
    explicit StorageInput(std::unique_ptr<Platform::Xps::InputStream> stream) : m_stream(std::move(stream)) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override
    {
        // Close drops the wrapped stream, so null marks the closed state and a second Close does
        // nothing.
        if (!m_stream) {
            throw Platform::Storage::StreamClosedError();
        }
        return m_stream->Read(std::span<std::byte>(reinterpret_cast<std::byte*>(buffer), count));
    }
    void Close() override { m_stream.reset(); }

  private:
    std::unique_ptr<Platform::Xps::InputStream> m_stream;
};

class XpsInput final : public Platform::Xps::InputStream
{
  public:
    explicit XpsInput(std::shared_ptr<Platform::Storage::IInputStream> stream) : m_stream(std::move(stream))
    {}
    // Closes the stream for its other holders too; the pointer must not be null.
    ~XpsInput() override { m_stream->Close(); }
    std::size_t Read(std::span<std::byte> out) override
    {
        return m_stream->Read(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
    }

  private:
    std::shared_ptr<Platform::Storage::IInputStream> m_stream;
};

class MemoryInput final : public Platform::Xps::InputStream
{
  public:
    explicit MemoryInput(std::shared_ptr<const std::vector<std::byte>> bytes) : m_bytes(std::move(bytes)) {}
    std::size_t Read(std::span<std::byte> out) override
    {
        // The position never passes the size, so the subtraction cannot wrap: 100 bytes read
        // through a 64-byte span give 64, 36, then 0.
        const std::size_t count = std::min(out.size(), m_bytes->size() - m_position);
        std::memcpy(out.data(), m_bytes->data() + m_position, count);
        m_position += count;
        return count;
    }

  private:
    std::shared_ptr<const std::vector<std::byte>> m_bytes;
    std::size_t m_position = 0;
};

} // namespace

std::shared_ptr<Platform::Storage::IInputStream>
AsStorageStream(std::unique_ptr<Platform::Xps::InputStream> stream)
{
    return std::make_shared<StorageInput>(std::move(stream));
}

std::unique_ptr<Platform::Xps::InputStream>
AsXpsStream(std::shared_ptr<Platform::Storage::IInputStream> stream)
{
    return std::make_unique<XpsInput>(std::move(stream));
}

std::unique_ptr<Platform::Xps::InputStream>
MemoryInputStream(std::shared_ptr<const std::vector<std::byte>> bytes)
{
    return std::make_unique<MemoryInput>(std::move(bytes));
}

void WritePdlDump(const Platform::Xps::MemorySink& data, const std::string& extension)
{
    Platform::Storage::InMemoryRandomAccessStream memory;
    memory.Write(reinterpret_cast<const std::uint8_t*>(data.Data().data()), data.Data().size());
    // Writing moves the position forward, so it is set back for the dump to start at the first
    // byte.
    memory.Seek(0);
    Shared::DebugUtil::GetInstance().WritePdlLogs(memory, extension);
}

} // namespace Tasks
