#pragma once

// The streams on the workflow road: the edited pages Dorrow streams, copying
// a stream into the printer job and the dump of converted data.

#include <memory>
#include <string>

#include "Dorrow/DorrowAbi.h"
#include "Platform/Storage/Streams.h"
#include "Platform/Xps/XpsIo.h"

namespace Tasks {

// Dorrow's stream of edited pages as an input of the converter. A stream the
// writer cut short ends in a std::runtime_error naming the failure, so the
// converter never takes a partial document for a whole one.
class DorrowPageStream final : public Platform::Xps::InputStream
{
  public:
    explicit DorrowPageStream(Dorrow::Ref<Dorrow::IInputStream> stream) : m_stream(std::move(stream)) {}
    ~DorrowPageStream() override;
    std::size_t Read(std::span<std::byte> out) override;

  private:
    Dorrow::Ref<Dorrow::IInputStream> m_stream;
};

// Copies the whole input into the sink (64 KiB at a time); the sink is not closed.
void CopyStream(Platform::Xps::InputStream& input, Platform::Xps::SequentialSink& output);

// Writes the converted data as the file-print dump with the extension.
void WritePdlDump(const Platform::Xps::MemorySink& data, const std::string& extension);

// The road's streams as the logger's streams and back: the XPS dumps read the
// job through the one and hand it on through the other. Closing the storage
// stream releases the road's stream.
std::shared_ptr<Platform::Storage::IInputStream>
AsStorageStream(std::unique_ptr<Platform::Xps::InputStream> stream);
std::unique_ptr<Platform::Xps::InputStream>
AsXpsStream(std::shared_ptr<Platform::Storage::IInputStream> stream);

// A stream over bytes held in memory, from their start.
std::unique_ptr<Platform::Xps::InputStream>
MemoryInputStream(std::shared_ptr<const std::vector<std::byte>> bytes);

} // namespace Tasks
