#pragma once

// The app's side of objects that cross into Dorrow: the job's spooled content
// that a document reads its pages from, byte buffers, and event handlers.
// Each is reference counted like Dorrow's own objects and freed by the app's
// code on its last Release.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Dorrow/DorrowAbi.h"
#include "Platform/Xps/XpsIo.h"

namespace Tasks::Shared {

// An object of the app handed to Dorrow.
template <class Interface> using AppObject = Dorrow::Implements<Interface>;

class ByteBuffer final : public AppObject<Dorrow::IBuffer>
{
  public:
    explicit ByteBuffer(std::string bytes) : m_bytes(std::move(bytes)) {}
    const uint8_t* Data() const noexcept override { return reinterpret_cast<const uint8_t*>(m_bytes.data()); }
    uint32_t Length() const noexcept override { return static_cast<uint32_t>(m_bytes.size()); }
    const char* GetRuntimeClassName() const noexcept override { return "Tasks.ByteBuffer"; }

  private:
    std::string m_bytes;
};

// A job's spooled content and its print ticket, as a document's source.
// Dorrow reads the ticket on the thread that delivers the pages, while the
// job's own thread may still change its ticket: the content holds the
// ticket's XML text, never the ticket.
class SpooledSourceContent final : public AppObject<Dorrow::IObjectModelSourceContent>
{
  public:
    // `jobTicket`: the ticket's XML ("" for none).
    explicit SpooledSourceContent(std::shared_ptr<Platform::Xps::RandomAccessSource> spool,
                                  std::string jobTicket = {});

    // Replaces the ticket's XML; called before the delivery of pages starts,
    // with the ticket as it stands then.
    void SetJobTicket(std::string jobTicket);

    uint64_t Size() const noexcept override;
    Dorrow::HRESULT ReadAt(uint64_t offset, uint8_t* buffer, uint32_t count) const noexcept override;
    Dorrow::HRESULT GetJobTicket(Dorrow::IBuffer** ticket) noexcept override;
    const char* GetRuntimeClassName() const noexcept override { return "Tasks.SpooledSourceContent"; }

  private:
    std::shared_ptr<Platform::Xps::RandomAccessSource> m_spool;
    mutable std::mutex m_ticketMutex;
    std::string m_jobTicket;
};

// An event handler that runs a function; what the function returns goes back
// to Dorrow as the handler's result.
template <class Payload> class EventHandler final : public AppObject<Dorrow::IDocumentEventHandler<Payload>>
{
  public:
    using Function = std::function<Dorrow::HRESULT(Dorrow::IXpsSequentialDocument*, Payload)>;
    explicit EventHandler(Function function) : m_function(std::move(function)) {}
    Dorrow::HRESULT Invoke(Dorrow::IXpsSequentialDocument* sender, Payload payload) noexcept override
    {
        try {
            return m_function(sender, payload);
        } catch (...) {
            return Dorrow::E_FAIL;
        }
    }
    const char* GetRuntimeClassName() const noexcept override { return "Tasks.EventHandler"; }

  private:
    Function m_function;
};

template <class Payload>
Dorrow::Ref<Dorrow::IDocumentEventHandler<Payload>>
MakeEventHandler(typename EventHandler<Payload>::Function function)
{
    return Dorrow::Ref<Dorrow::IDocumentEventHandler<Payload>>(
        new EventHandler<Payload>(std::move(function)));
}

// Everything a stream gives until its end, and how it ended (S_OK for a
// complete stream, else the failure that cut it short).
struct StreamContent
{
    std::vector<std::byte> bytes;
    Dorrow::HRESULT end = Dorrow::S_OK;
};
StreamContent ReadToEnd(Dorrow::IInputStream& stream, uint32_t chunkSize = 64 * 1024);

} // namespace Tasks::Shared
